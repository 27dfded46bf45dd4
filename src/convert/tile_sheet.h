#pragma once
// Sheet images: tiles laid out into one indexed image, and an image cut back into tiles.
#include <cstdint>
#include <vector>

#include "convert/sheet_layout.h"
#include "convert/tile_png.h"
#include "image/indexed_png.h"
#include "image/png_reader.h"

// SheetWidth x SheetHeight indices, row by row: each tile magnified without smoothing, its
// edge pixels repeated outward by the extrusion (corners from the corner pixels), margins,
// spacing and cells left over colour 0.
std::vector<uint8_t> LayOutSheet(const std::vector<TilePixels>& tiles, const SheetLayout& layout);

// Every cell of an image the layout fits, row by row, each magnified pixel taken from its
// top-left corner: a palette image keeps its indices, any other takes the nearest entry of
// the palette for each pixel.
std::vector<TilePixels> CutSheet(const PngImage& image, const SheetLayout& layout,
                                 const Rgb8Palette& palette);
