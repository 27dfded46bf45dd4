#pragma once
// The keys of EditMode: the pixel tools, tile inversion and the picture files.

void HandleEditKeys();
void InvertTile();
