#pragma once
// Helpers for the shape tool tests: tiles given as 400 colours, row by row.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/script/script_host.h"

using TileColours = std::array<uint8_t, 400>;

// Starts the editor afresh, puts `tile` into the Tile and on the screen, then runs the keys
// of the script as RunKeys does.
RunOutcome RunKeysOnTile(const TileColours& tile, std::string_view script);

// The colour of tile pixel (x, y) read from the Tile's words.
int TilePixel(int x, int y);
TileColours TileContents();
void SetTileContents(const TileColours& tile);
// What the PreviewArea shows for tile pixel (x, y), and the inside of its ZoomGrid cell.
int PreviewPixel(int x, int y);
TileColours PreviewContents();
// True when all 16 pixels of the cell's inside have the colour.
bool ZoomCellIs(int x, int y, int colour);
