#pragma once
// The tileset file (.tsx) of the map editor Tiled for one sheet image: the tile size, the
// margin and spacing that lead to each tile's own pixels, the count, and the image.
#include <string>
#include <vector>

#include "convert/sheet_layout.h"

// The image's path as the tileset file gives it: relative to the folder of the tileset
// file, worked out from where both are (neither need be in the current folder).
std::string ImagePathFromTileset(const std::string& imagePath, const std::string& tilesetPath);

// One frame of a tile's animation: the tile shown, and for how long.
struct TileFrame {
    int tile;
    int milliseconds;
};

// The file's text; name is the tileset's name (its control characters written as spaces),
// imageSource the path from ImagePathFromTileset, which XML must be able to hold (see
// IsXmlText). With frames, the first tile plays them in turn, over and over.
std::string EncodeTileset(const SheetLayout& layout, const std::string& name,
                          const std::string& imageSource,
                          const std::vector<TileFrame>& firstTileFrames = {});
