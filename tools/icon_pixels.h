#pragma once
// The project's icon at one size: a window onto the endless repeat of a tile, each tile
// pixel an exact square of whole icon pixels, so that every size is sharp. Drawn at build
// time for the desktop (make_icon) and for the page (web_icon_pixels).
#include <cstdint>
#include <string>
#include <vector>

constexpr int IconTileFileBytes = 404; // a picture file: a 4-byte header and 20x20 pixels
constexpr int LargestIcon = 1024;

// The size x size palette indices of the icon drawn from a picture file's bytes, row by row;
// empty unless the file is 404 bytes and the size 1 to LargestIcon.
std::vector<uint8_t> IconPixels(const std::string& pictureFile, int size);
