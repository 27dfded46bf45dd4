#pragma once
// The keys of colour cycling at the main loop. In palette mode F7 adds the range from the
// current colour to the entry under the palette cursor, or removes it when a range with
// those two ends (in either order) is there already; F8 steps the rate of the range that
// holds the current colour. F9 pauses and resumes cycling in both modes. Refused keys beep:
// a fifth range, one that overlaps another or has one entry, F8 outside every range, and F9
// while there is no range to pause.

#include <string>
#include <string_view>

void HandleCycleKeys();
// The cells under the colour keys, rows 23 and 24 from column 29: a label, its hotkey in
// the hotkey colour, and under it the ranges' count and whether they cycle; blanks while
// there is no range.
void ShowCyclingSetting();
constexpr int CyclingRow = 23;
constexpr std::string_view CyclingHotkey = "F9", CyclingLabel = " Cycling";
// What the row under the label says: "2 running", "2 paused", or "" with no range.
std::string CyclingState();
