#pragma once
// Picture files and the tile's pixels: decoding and encoding the 404-byte file, laying the
// tile out magnified and repeated for a PNG, and taking a 20x20 PNG back into a tile.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "image/indexed_png.h"
#include "image/png_reader.h"
#include "tile/repeat_layouts.h"

constexpr int TileSide = 20;
constexpr size_t TilePixelCount = size_t(TileSide) * TileSide;
constexpr size_t PictureFileSize = 4 + TilePixelCount;

using TilePixels = std::array<uint8_t, TilePixelCount>;

// Reads a picture file as the editor does, its first 404 bytes with missing bytes as 0,
// but refuses one whose header is not 20 by 20: no such file comes from the editor.
bool DecodePictureFile(const std::vector<uint8_t>& bytes, TilePixels& pixels, std::string& error);

std::vector<uint8_t> EncodePictureFile(const TilePixels& pixels);

// Pixels X in 0-20 columns - 1, Y in 0-20 rows - 1 of the repeat, each magnified by scale
// without smoothing: on a grid, columns x rows copies side by side.
struct TileLayout {
    int scale = 1;
    int columns = 1;
    int rows = 1;
    RepeatLayout repeat = RepeatLayout::Grid;
};

int LayoutWidth(const TileLayout& layout);
int LayoutHeight(const TileLayout& layout);
std::vector<uint8_t> LayOutTile(const TilePixels& pixels, const TileLayout& layout);

// The palette entry nearest in RGB to the colour; of equally near entries the lowest.
uint8_t NearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue, const Rgb8Palette& palette);

// A 20x20 image as tile pixels: a palette image keeps its indices, any other takes the
// nearest palette entry for each pixel.
bool TileFromPng(const PngImage& image, const Rgb8Palette& palette, TilePixels& pixels,
                 std::string& error);
