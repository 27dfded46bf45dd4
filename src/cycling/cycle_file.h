#pragma once
// The text file that keeps a palette's cycle ranges beside it (NAME.cycles): one line a
// range, its first entry, its last entry and its rate, as whole numbers apart by blanks.
#include <string>
#include <string_view>

#include "shell/editor_state.h"

// The file's name beside the palette file `paletteName`.
std::string CycleFileName(std::string_view paletteName);
std::string FormatCycleFile(const CycleRanges& ranges);
// False, with `why` saying in a few words what is wrong ("line 2: rate 3 is not one of
// 1, 2, 4, 5, 10, 20, 25, 50"), for anything the editor would not write. Blank lines and
// CR LF line ends are taken.
bool ParseCycleFile(std::string_view text, CycleRanges& ranges, std::string& why);
