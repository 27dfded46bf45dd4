#pragma once
// The commands for tile sheets: sheet lays picture files out as one PNG (and a Tiled
// tileset), split cuts a sheet back into picture files.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_request.h"
#include "convert/sheet_layout.h"
#include "convert/tileset_file.h"

int MakeSheet(const ConvertRequest& request, std::ostream& out, std::ostream& err);
int SplitSheet(const ConvertRequest& request, std::ostream& out, std::ostream& err);

// What other commands with outputs of their own share. Refusing "-" (standard output)
// among several outputs, and an output that is an input, or another output, under any name
// (status 2, said on err):
bool StandardOutputIsAlone(const ConvertRequest& request, const std::vector<std::string>& outputs,
                           std::ostream& err);
bool OutputsAreApart(const std::vector<std::string>& inputs,
                     const std::vector<std::string>& outputs, std::ostream& err);
// Writes a sheet image of the layout and, with a tileset path, its Tiled tileset (the first
// tile playing firstTileFrames, when there are any), each staged and put in place only once
// both are whole; returns the status.
int WriteSheetWithTileset(const std::string& imagePath,
                          const std::optional<std::string>& tilesetPath, const SheetLayout& layout,
                          const std::vector<uint8_t>& image, const Palette6& palette,
                          const std::vector<TileFrame>& firstTileFrames, std::ostream& err);
