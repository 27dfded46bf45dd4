#pragma once
// Picture files: the 404 bytes of the Tile.
//
// A failed load or save shows its message on the MessageRow and waits for one key; the
// editor then goes on with the Tile as it was.

void LoadPicture();
void SavePicture();
