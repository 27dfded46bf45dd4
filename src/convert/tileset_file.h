#pragma once
// The tileset file (.tsx) of the map editor Tiled for one sheet image: the tile size, the
// margin and spacing that lead to each tile's own pixels, the count, and the image.
#include <string>

#include "convert/sheet_layout.h"

// The image's path as the tileset file gives it: relative to the folder of the tileset
// file, worked out from where both are (neither need be in the current folder).
std::string ImagePathFromTileset(const std::string& imagePath, const std::string& tilesetPath);

// The file's text; name is the tileset's name (its control characters written as spaces),
// imageSource the path from ImagePathFromTileset, which XML must be able to hold (see
// IsXmlText).
std::string EncodeTileset(const SheetLayout& layout, const std::string& name,
                          const std::string& imageSource);
