#pragma once
// The keys of colour cycling at the main loop. In palette mode F7 adds the range from the
// current colour to the entry under the palette cursor, or removes it when a range with
// those two ends (in either order) is there already; F8 steps the rate of the range that
// holds the current colour. F9 pauses and resumes cycling in both modes. Refused keys beep:
// a fifth range, one that overlaps another or has one entry, F8 outside every range, and F9
// while there is no range to pause.

void HandleCycleKeys();
// The cells under the colour keys that show the ranges' count and whether they cycle, or
// blanks while there is no range.
void ShowCyclingSetting();
