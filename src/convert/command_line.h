#pragma once
// The command line of tesselcraft-convert: its commands and options, help, and messages.
#include <iosfwd>
#include <string>
#include <vector>

constexpr int ConvertSucceeded = 0;
// An input could not be read or decoded, or the output could not be written.
constexpr int ConvertFailed = 1;
// The command line itself is wrong.
constexpr int ConvertMisused = 2;

struct ConvertRequest;
struct TileLayout;
// --scale, --repeat and --layout as png takes them; on a wrong one says so and returns
// false.
bool ParseLayout(const ConvertRequest& request, TileLayout& layout, std::ostream& err);

// Runs the tool on its arguments (without the program name). Help and the version go to
// out; every error is one line on err.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
