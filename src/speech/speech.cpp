#include "speech/speech.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "speech/phrases.h"
#include "speech/screen_words.h"

namespace {

bool SamePlace(const CursorWords& a, const CursorWords& b) {
    return a.x == b.x && a.y == b.y;
}

bool SameColour(const ColourWords& a, const ColourWords& b) {
    return a.index == b.index && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// What was last said of each thing the screen shows; a thing that stops showing keeps what
// was said of it, so that it is not said again when it shows the same once more.
struct Said {
    std::string title, mode, pixelTool;
    std::optional<ToolWords> tools;
    std::optional<CursorWords> tileCursor, paletteCursor;
    std::optional<ColourWords> currentColour;
    std::string repeat, symmetry, brush, cycling;
    std::optional<PromptOnScreen> prompt;
    std::string message;
    std::vector<std::string> lowerRows;
};

Said said;

// Lines of the rows from the message row down, each with its row, to be said top first:
// "Redo from start" stands above the prompt asked again, a report's last line below it.
using RowLines = std::vector<std::pair<int, std::string>>;

std::vector<std::string> TopFirst(RowLines lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    for (auto& line : lines)
        texts.push_back(std::move(line.second));
    return texts;
}

void SayPromptAndMessage(const ScreenWords& now, RowLines& lines) {
    if (now.prompt) {
        const int row = now.prompt->firstRow;
        if (!said.prompt || said.prompt->number != now.prompt->number)
            lines.push_back({row, PromptLine(*now.prompt)});
        else if (said.prompt->line != now.prompt->line)
            lines.push_back({row, LineChange(*said.prompt, *now.prompt)});
        said.prompt = now.prompt;
        said.message.clear();
        return;
    }
    if (now.message.empty()) {
        if (said.prompt || !said.message.empty())
            lines.push_back({MessageRow, ClosedLine(said.prompt.has_value(), said.message)});
    } else if (said.prompt || now.message != said.message) {
        lines.push_back({MessageRow, Readable(now.message)});
    }
    said.prompt.reset();
    said.message = now.message;
}

void SayLowerRows(const ScreenWords& now, RowLines& lines) {
    said.lowerRows.resize(now.lowerRows.size());
    for (size_t i = 0; i < now.lowerRows.size(); ++i) {
        if (!now.lowerRows[i].empty() && now.lowerRows[i] != said.lowerRows[i])
            lines.push_back({FirstLowerRow + int(i), Readable(now.lowerRows[i])});
        said.lowerRows[i] = now.lowerRows[i];
    }
}

void SayTools(const ToolWords& now, std::vector<std::string>& lines) {
    const bool wasShapeTool = said.tools && said.tools->list != PixelToolList;
    if (now.list == PixelToolList) {
        if (wasShapeTool)
            lines.push_back(ToolEndedLine(*said.tools));
        if (!now.pixelTool.empty() && now.pixelTool != said.pixelTool) {
            lines.push_back(ToolLine(now));
            said.pixelTool = now.pixelTool;
        }
    } else if (!wasShapeTool || said.tools->list != now.list) {
        lines.push_back(ToolLine(now));
    } else {
        const ToolWords& before = *said.tools;
        for (size_t i = 0; i < now.options.size(); ++i)
            if (i >= before.options.size() || before.options[i].name != now.options[i].name ||
                before.options[i].on != now.options[i].on)
                lines.push_back(OptionLine(now.options[i]));
        if (now.radius != before.radius && now.radius >= 0)
            lines.push_back(RadiusLine(now.radius));
        if (now.size != before.size && !now.size.empty())
            lines.push_back(SizeLine(now.size));
    }
    said.tools = now;
}

} // namespace

std::vector<std::string> SpokenChanges() {
    const ScreenWords now = ReadScreenWords();
    std::vector<std::string> lines;
    if (!now.title.empty() && now.title != said.title) {
        lines.push_back(Readable(now.title));
        said.title = now.title;
    }
    RowLines messages;
    SayPromptAndMessage(now, messages);
    SayLowerRows(now, messages);
    for (std::string& line : TopFirst(std::move(messages)))
        lines.push_back(std::move(line));
    if (!now.mode.empty() && now.mode != said.mode) {
        lines.push_back(now.mode);
        said.mode = now.mode;
    }
    if (now.tools)
        SayTools(*now.tools, lines);
    if (now.tileCursor && (!said.tileCursor || !SamePlace(*said.tileCursor, *now.tileCursor) ||
                           said.tileCursor->colour.index != now.tileCursor->colour.index)) {
        lines.push_back(TileCursorLine(*now.tileCursor));
        said.tileCursor = now.tileCursor;
    }
    if (!said.paletteCursor || !SamePlace(*said.paletteCursor, now.paletteCursor)) {
        lines.push_back(PaletteCursorLine(now.paletteCursor));
        said.paletteCursor = now.paletteCursor;
    }
    if (now.currentColour &&
        (!said.currentColour || !SameColour(*said.currentColour, *now.currentColour))) {
        lines.push_back(CurrentColourLine(*now.currentColour));
        said.currentColour = now.currentColour;
    }
    if (now.repeat != said.repeat) {
        lines.push_back(SettingLine("Repeat", now.repeat));
        said.repeat = now.repeat;
    }
    if (now.symmetry != said.symmetry) {
        lines.push_back(SettingLine("Symmetry", now.symmetry));
        said.symmetry = now.symmetry;
    }
    if (now.brush && *now.brush != said.brush) {
        lines.push_back(SettingLine("Brush", *now.brush));
        said.brush = *now.brush;
    }
    if (now.cycling && *now.cycling != said.cycling) {
        lines.push_back(SettingLine("Cycling", *now.cycling));
        said.cycling = *now.cycling;
    }
    return lines;
}

std::vector<std::string> WholeStateInWords() {
    const ScreenWords now = ReadScreenWords();
    std::vector<std::string> lines;
    if (!now.mode.empty())
        lines.push_back(now.mode);
    if (now.tools)
        lines.push_back(ToolLine(*now.tools));
    if (now.tileCursor)
        lines.push_back(TileCursorLine(*now.tileCursor));
    lines.push_back(PaletteCursorLine(now.paletteCursor));
    if (now.currentColour)
        lines.push_back(CurrentColourLine(*now.currentColour));
    lines.push_back(SettingLine("Repeat", now.repeat));
    lines.push_back(SettingLine("Symmetry", now.symmetry));
    // Said only while there is one: most runs never take a brush.
    if (now.brush && !now.brush->empty())
        lines.push_back(SettingLine("Brush", *now.brush));
    // Covered by other text, the cycling stands as it was last said.
    lines.push_back(SettingLine("Cycling", now.cycling.value_or(said.cycling)));
    RowLines messages;
    if (now.prompt)
        messages.push_back({now.prompt->firstRow, PromptLine(*now.prompt)});
    else if (!now.message.empty())
        messages.push_back({MessageRow, Readable(now.message)});
    for (size_t i = 0; i < now.lowerRows.size(); ++i)
        if (!now.lowerRows[i].empty())
            messages.push_back({FirstLowerRow + int(i), Readable(now.lowerRows[i])});
    for (std::string& line : TopFirst(std::move(messages)))
        lines.push_back(std::move(line));
    return lines;
}

void ResetSpeech() {
    said = Said{};
}

bool WriteSpokenLines(std::FILE* out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (std::fputs(line.c_str(), out) < 0 || std::fputc('\n', out) < 0)
            return false;
    return lines.empty() || std::fflush(out) == 0;
}
