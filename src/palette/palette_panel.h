#pragma once
// The palette grid's cursor, the current colour and its readout.
#include <cstdint>

void HandlePaletteKeys();
void DrawPaletteCursor(int colour);
// The entry the swatch under the palette cursor shows.
int16_t EntryUnderPaletteCursor();
void ShowCurrentColour();
// "m" and "n": currentColour one up or down, wrapping within 0-255.
void ColourStepUp();
void ColourStepDown();
