#pragma once
// The keys of drawing through the repeat, at the main loop: T steps the repeat layout and
// K the symmetry, in both modes, each shown under the mode list while it is on; F fills in
// EditMode.
#include <string_view>

void HandleSeamlessKeys();
// A setting's cells from column 29 on: a label row (the hotkey, then the label) and a name
// row below it, 10 cells each, or both blanked when the name is "". The text cursor goes
// back where it stood: the keys that show settings leave it as they found it.
void ShowSetting(int row, std::string_view hotkey, std::string_view label, std::string_view name);
// The settings' cells as the settings stand: a label and a name, or blanks.
void ShowRepeatSetting();
void ShowSymmetrySetting();
// The names the screen and the tessellation view give the settings, "" for none.
std::string_view RepeatName(int repeatLayout);
std::string_view SymmetryName(int symmetry);
