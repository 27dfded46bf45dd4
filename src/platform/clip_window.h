#pragma once
// The drawing window, the circle and the flood fill, used by the circle tool.

void SetClipWindow(int left, int top, int right, int bottom, int fillColour);
void ResetClipWindow();
void DrawCircle(int x, int y, int radius, int colour);
void FloodFill(int x, int y, int colour);
