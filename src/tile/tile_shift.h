#pragma once
// Shifting the tile's content with wrap-around, so that its edges come into the middle
// where a seam shows: Ctrl+arrows by one pixel, Ctrl+Home by half the tile both ways.
// Only in EditMode at the main loop.
#include <cstdint>

void HandleTileShiftKeys();
// Moves every pixel of the Tile by (dx, dy); what leaves one side comes in at the other.
void ShiftTile(int16_t dx, int16_t dy);
