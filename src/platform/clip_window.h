#pragma once
// The drawing window, the circle and the flood fill, used by the circle tool.

// Fills the rectangle, edges included, with fillColour and confines DrawCircle and
// FloodFill to it until ResetClipWindow. Coordinates stay screen coordinates.
void SetClipWindow(int left, int top, int right, int bottom, int fillColour);
// The whole screen is the window again.
void ResetClipWindow();
// The midpoint circle over one eighth, its vertical half-height 213/256 of the radius;
// only pixels inside the window change.
void DrawCircle(int x, int y, int radius, int colour);
// Four-connected fill bounded by the fill colour itself and by the window.
void FloodFill(int x, int y, int colour);

// The rows of a circle are compressed by this scale: v becomes floor((213 v + 128) / 256).
int VerticalScaled(int v);
