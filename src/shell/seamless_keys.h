#pragma once
// The keys of drawing through the repeat, at the main loop: T steps the repeat layout and
// K the symmetry, in both modes, each shown under the mode list while it is on; F fills in
// EditMode.
#include <string_view>

void HandleSeamlessKeys();
// A setting's cells from column 29: on `row` the hotkey letter in the hotkey colour and the
// label, on the row below the name; both blank while the name is "" (the setting is off).
void ShowSetting(int row, std::string_view hotkey, std::string_view label, std::string_view name);
// The settings' cells as the settings stand: a label and a name, or blanks.
void ShowRepeatSetting();
void ShowSymmetrySetting();
// The names the screen and the tessellation view give the settings, "" for none.
std::string_view RepeatName(int repeatLayout);
std::string_view SymmetryName(int symmetry);
