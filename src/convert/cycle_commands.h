#pragma once
// The commands for a palette's colour cycling: gif writes one period of it as an
// endlessly looping animated GIF, frames the same frames side by side as one PNG with a
// Tiled tileset whose first tile plays them.
#include <iosfwd>
#include <string>

#include "convert/convert_request.h"

bool IsCycleCommand(const std::string& command);
const char* CycleCommandHelp(const std::string& command);
// The operands it takes, for the message when they are not there: "TILE and OUT.gif".
const char* CycleCommandOperands(const std::string& command);

int MakeCycleAnimation(const ConvertRequest& request, std::ostream& out, std::ostream& err);
