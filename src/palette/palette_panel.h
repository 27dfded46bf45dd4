#pragma once
// The palette grid's cursor, the current colour and its readout.

void HandlePaletteKeys();
void DrawPaletteCursor(int colour);
void ShowCurrentColour();
// "m" and "n": currentColour one up or down, wrapping within 0-255.
void ColourStepUp();
void ColourStepDown();
