#include "shell/seamless_keys.h"

#include <string>

#include "platform/screen.h"
#include "platform/text.h"
#include "shell/editor_state.h"
#include "tile/repeat_layouts.h"
#include "tile/tile_fill.h"

namespace {
constexpr int SettingColumn = 29;
constexpr int SettingWidth = 10;
constexpr int RepeatRow = 13;
constexpr int SymmetryRow = 15;

int16_t Next(int16_t setting, int16_t last) {
    return setting == last ? 0 : int16_t(setting + 1);
}

} // namespace

void ShowSetting(int row, std::string_view hotkey, std::string_view label, std::string_view name) {
    const int textRow = TextRow(), textColumn = TextColumn();
    Locate(row, SettingColumn);
    if (name.empty()) {
        PrintText(Spaces(SettingWidth), false);
    } else {
        SetTextColour(editor.hotkeyColour);
        PrintText(hotkey, false);
        SetTextColour(editor.textColour);
        PrintText(label, false);
    }
    Locate(row + 1, SettingColumn);
    std::string padded(name);
    padded.resize(SettingWidth, ' ');
    PrintText(padded, false);
    Locate(textRow, textColumn);
}

std::string_view RepeatName(int repeatLayout) {
    if (repeatLayout < GridRepeat || repeatLayout > MirrorRepeat)
        return "";
    return RepeatLayoutName(RepeatLayout(repeatLayout - GridRepeat));
}

std::string_view SymmetryName(int symmetry) {
    switch (symmetry) {
    case LeftRightSymmetry:
        return "left-right";
    case TopBottomSymmetry:
        return "top-bottom";
    case FourWaySymmetry:
        return "four-way";
    case EightWaySymmetry:
        return "eight-way";
    default:
        return "";
    }
}

void ShowRepeatSetting() {
    ShowSetting(RepeatRow, "T ", "Repeat", RepeatName(editor.repeatLayout));
}

void ShowSymmetrySetting() {
    ShowSetting(SymmetryRow, "K ", "Symmetry", SymmetryName(editor.symmetry));
}

void HandleSeamlessKeys() {
    const std::string key = LowerCase(editor.lastKey);
    if (key == "t") {
        editor.repeatLayout = Next(editor.repeatLayout, MirrorRepeat);
        ShowRepeatSetting();
    } else if (key == "k") {
        editor.symmetry = Next(editor.symmetry, EightWaySymmetry);
        ShowSymmetrySetting();
    } else if (key == "f" && editor.mode == EditMode) {
        FillFromCursor();
    }
}
