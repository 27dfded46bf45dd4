#include "speech/screen_words.h"

#include <cctype>
#include <cstdlib>

#include "brush/brush.h"
#include "cycling/cycle_keys.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/text_shadow.h"
#include "shell/editor_state.h"

namespace {
// Where the screen's texts stand (row; first column; cells).
constexpr int TitleRow = 1;
constexpr int ToolListTop = 3, ToolListColumn = 28, ToolListWidth = 11;
constexpr int FirstToolRow = 5, LastToolRow = 7;
constexpr int CursorReadoutRow = 7, CursorReadoutColumn = 17, CursorReadoutWidth = 11;
constexpr int ModeMarkColumn = 17, PaletteModeRow = 9, EditModeRow = 10;
constexpr int SettingColumn = 29, SettingWidth = 11;
constexpr int RepeatRow = 13, SymmetryRow = 15; // the label; the name is on the row below
constexpr int GrabSizeRow = 5;                  // "Size 7x5" in the tool list under "Grab:"
constexpr int CyclingWidth = 10;
constexpr int MessageColumn = 2;
constexpr int ColourReadoutRow = 20, ColourReadoutColumn = 24, ColourReadoutWidth = 16;

// The numbers of a readout ("3, 14, 0"), exactly `count` of them, or none.
std::vector<int> ReadoutNumbers(const std::string& text, size_t count) {
    std::vector<int> numbers;
    size_t at = 0;
    for (size_t n = 0; n < count; ++n) {
        const size_t end = n + 1 < count ? text.find(',', at) : text.size();
        if (end == std::string::npos)
            return {};
        const std::string field = Trimmed(text.substr(at, end - at));
        if (field.empty() || field.size() > 5)
            return {};
        for (const char c : field)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return {};
        numbers.push_back(std::atoi(field.c_str()));
        at = end + 1;
    }
    return numbers;
}

// Read from the DAC as the hosts read it to show the screen: GetRGB would move the DAC's
// read index, and words are taken at any poll, also where the editor drives the DAC itself.
ColourWords Entry(int index) {
    const auto& dac = DacEntries();
    const size_t at = size_t(index & 0xFF) * 3;
    return {index & 0xFF, dac[at], dac[at + 1], dac[at + 2]};
}

std::optional<ToolWords> ReadToolList() {
    std::string heading = Trimmed(ShadowText(ToolListTop, ToolListColumn, ToolListWidth));
    if (heading.size() < 2 || heading.back() != ':')
        return std::nullopt;
    ToolWords tools;
    tools.list = heading.substr(0, heading.size() - 1);
    for (int row = FirstToolRow; row <= LastToolRow; ++row) {
        // A marked row reads "[X] Name" or "[ ] Name".
        const std::string text = ShadowText(row, ToolListColumn, ToolListWidth);
        if (text.size() < 5 || text[0] != '[' || text[2] != ']' || text[3] != ' ')
            continue;
        const std::string name = Trimmed(text.substr(4));
        const bool marked = text[1] == 'X';
        if (tools.list == PixelToolList) {
            if (marked)
                tools.pixelTool = name;
        } else {
            tools.options.push_back({name, marked});
        }
    }
    if (tools.list == "Grab") {
        const std::string size = Trimmed(ShadowText(GrabSizeRow, ToolListColumn, ToolListWidth));
        if (size.rfind("Size ", 0) == 0)
            tools.size = size.substr(5);
    }
    // The radius shows only as the size of the circle in the preview.
    if (tools.list != PixelToolList && editor.panelKind == CirclePanel)
        tools.radius = editor.circleRadius;
    return tools;
}

std::string ReadMode() {
    if (TextShadow[PaletteModeRow - 1][ModeMarkColumn - 1] == 'X')
        return "Palette mode";
    if (TextShadow[EditModeRow - 1][ModeMarkColumn - 1] == 'X')
        return "Edit mode";
    return {};
}

// A setting's name under its label, or "" while the label's row is blank.
std::string ReadSetting(int labelRow) {
    if (Trimmed(ShadowText(labelRow, SettingColumn, SettingWidth)).empty())
        return {};
    return Trimmed(ShadowText(labelRow + 1, SettingColumn, SettingWidth));
}
} // namespace

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ScreenWords ReadScreenWords() {
    ScreenWords words;
    words.title = Trimmed(ShadowText(TitleRow, 1, TextColumns));
    words.mode = ReadMode();
    words.tools = ReadToolList();

    const std::vector<int> cursor =
        ReadoutNumbers(ShadowText(CursorReadoutRow, CursorReadoutColumn, CursorReadoutWidth), 3);
    if (!cursor.empty())
        words.tileCursor = CursorWords{cursor[0], cursor[1], Entry(cursor[2])};

    // The palette cursor is a box drawn around a swatch; the swatch's colour is read from
    // the screen, as Space takes it.
    const int column = editor.paletteCol, row = editor.paletteRow;
    words.paletteCursor = {column, row, Entry(GetPixel(5 + 5 * column, 155 + 5 * row))};

    words.repeat = ReadSetting(RepeatRow);
    words.symmetry = ReadSetting(SymmetryRow);

    PromptOnScreen prompt;
    if (ReadPromptOnScreen(prompt))
        words.prompt = prompt;
    else
        words.message = Trimmed(ShadowText(MessageRow, MessageColumn, TextColumns));
    const auto covered = [&](int textRow) {
        return words.prompt && textRow >= words.prompt->firstRow &&
               textRow <= words.prompt->lastRow;
    };

    // A name prompt writes over the rows below it as its line grows and shrinks, and puts
    // them back when it ends; a report about the recovery file stands in the brush's cells
    // until a key takes it away. The cells are the brush's while they hold its label or
    // nothing.
    const std::string brushLabel = Trimmed(ShadowText(BrushRow, SettingColumn, SettingWidth));
    const bool brushCells =
        brushLabel.empty() || brushLabel == std::string(BrushHotkey) + std::string(BrushLabel);
    if (!words.prompt && brushCells)
        words.brush = ReadSetting(BrushRow);
    // The cycling cells lie on rows that a long typed name, its erasing and a fatal report
    // reach too: they say the cycling only while no prompt shows, and then only when they
    // show its label or are blank. Each row of them that shows what the cycling puts
    // there is no text of the rows below the message row.
    const std::string label = ShadowText(CyclingRow, SettingColumn, CyclingWidth);
    const std::string state = Trimmed(ShadowText(CyclingRow + 1, SettingColumn, CyclingWidth));
    const bool labelShows = label == std::string(CyclingHotkey) + std::string(CyclingLabel);
    const bool stateShows = !state.empty() && state == CyclingState();
    if (!words.prompt) {
        if (labelShows)
            words.cycling = state;
        else if (Trimmed(label).empty() && state.empty())
            words.cycling = "";
    }

    if (!covered(ColourReadoutRow)) {
        const std::vector<int> colour = ReadoutNumbers(
            ShadowText(ColourReadoutRow, ColourReadoutColumn, ColourReadoutWidth), 4);
        if (!colour.empty())
            words.currentColour = ColourWords{colour[0], colour[1], colour[2], colour[3]};
    }

    // The readout and the brush's and the cycling's cells are said as themselves, not as
    // rows.
    const auto rowWidth = [&](int textRow) {
        if (textRow == ColourReadoutRow)
            return ColourReadoutColumn - 1;
        if (brushCells && (textRow == BrushRow || textRow == BrushRow + 1))
            return SettingColumn - 1;
        if ((textRow == CyclingRow && labelShows) || (textRow == CyclingRow + 1 && stateShows))
            return SettingColumn - 1;
        return TextColumns;
    };
    for (int textRow = FirstLowerRow; textRow <= TextRows; ++textRow)
        words.lowerRows.push_back(
            covered(textRow) ? std::string() : Trimmed(ShadowText(textRow, 1, rowWidth(textRow))));
    return words;
}
