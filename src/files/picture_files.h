#pragma once
// Picture files: the 404 bytes of the Tile.

void LoadPicture();
void SavePicture();
