#pragma once
// Shifting the tile with wrap-around (Ctrl+arrows, Ctrl+Home) in EditMode at the main loop.

void HandleTileShiftKeys();
