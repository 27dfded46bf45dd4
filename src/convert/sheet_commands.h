#pragma once
// The commands for tile sheets: sheet lays picture files out as one PNG (and a Tiled
// tileset), split cuts a sheet back into picture files.
#include <iosfwd>

#include "convert/convert_request.h"

int MakeSheet(const ConvertRequest& request, std::ostream& out, std::ostream& err);
int SplitSheet(const ConvertRequest& request, std::ostream& out, std::ostream& err);
