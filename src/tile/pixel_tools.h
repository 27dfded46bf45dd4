#pragma once
// The keys of EditMode: the pixel tools, tile inversion and the picture files.

void HandleEditKeys();
void InvertTile();

// What space does at the tile cursor, by the pixel tool in force.
void UseDropper();
void UseReplace();
void UseDraw();
