#include "speech/speech.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "speech/screen_words.h"

namespace {

std::string Number(int n) {
    return std::to_string(n);
}

std::string ColourLine(const ColourWords& colour) {
    return "colour " + Number(colour.index) + ", red " + Number(colour.red) + ", green " +
           Number(colour.green) + ", blue " + Number(colour.blue);
}

std::string TileCursorLine(const CursorWords& cursor) {
    return "Cursor " + Number(cursor.x) + ", " + Number(cursor.y) + ": " +
           ColourLine(cursor.colour);
}

std::string PaletteCursorLine(const CursorWords& cursor) {
    return "Palette cursor " + Number(cursor.x) + ", " + Number(cursor.y) + ": " +
           ColourLine(cursor.colour);
}

std::string CurrentColourLine(const ColourWords& colour) {
    return "Current " + ColourLine(colour);
}

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

std::string RadiusWords(int radius) {
    return "radius " + Number(radius);
}

// "Tool: Draw", or a shape tool with its options: "Line tool: Box off, Fill off".
std::string ToolLine(const ToolWords& tools) {
    if (tools.list == "Tools")
        return "Tool: " + Readable(tools.pixelTool);
    std::string line = Readable(tools.list) + " tool";
    std::string separator = ": ";
    for (const ShapeOption& option : tools.options) {
        line += separator + Readable(option.name) + " " + OnOff(option.on);
        separator = ", ";
    }
    if (tools.radius >= 0)
        line += separator + RadiusWords(tools.radius);
    return line;
}

std::string SettingLine(const std::string& setting, const std::string& name) {
    return name.empty() ? setting + " off" : setting + ": " + Readable(name);
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Typed text as it is heard: blanks alone by name, since a screen reader says nothing for
// them.
std::string TypedWords(const std::string& text) {
    if (!Blank(text))
        return Readable(text.substr(0, text.find_last_not_of(' ') + 1));
    return text.size() == 1 ? "space" : Number(int(text.size())) + " spaces";
}

// The prompt and the line typed at it: "Picture Name: grass".
std::string PromptLine(const PromptOnScreen& prompt) {
    const std::string asked = Readable(Trimmed(prompt.prompt));
    if (prompt.line.empty())
        return asked;
    return asked + " " + TypedWords(prompt.line);
}

// What changed in the typed line, briefly: what was typed on or deleted at its end, and
// otherwise the line whole.
std::string LineChange(const PromptOnScreen& before, const PromptOnScreen& after) {
    const std::string &was = before.line, &is = after.line;
    if (is.size() > was.size() && is.compare(0, was.size(), was) == 0)
        return TypedWords(is.substr(was.size()));
    if (was.size() > is.size() && was.compare(0, is.size(), is) == 0)
        return "Deleted " + TypedWords(was.substr(is.size()));
    return PromptLine(after);
}

bool IsQuestion(const std::string& message) {
    return message.size() >= 5 && message.compare(message.size() - 5, 5, "[y/n]") == 0;
}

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
    std::string repeat, symmetry;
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
        if (said.prompt)
            lines.push_back({MessageRow, "Prompt closed"});
        else if (!said.message.empty())
            lines.push_back(
                {MessageRow, IsQuestion(said.message) ? "Question closed" : "Message closed"});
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
    const bool wasShapeTool = said.tools && said.tools->list != "Tools";
    if (now.list == "Tools") {
        if (wasShapeTool)
            lines.push_back(Readable(said.tools->list) + " tool ended");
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
                lines.push_back(Readable(now.options[i].name) + " " + OnOff(now.options[i].on));
        if (now.radius != before.radius && now.radius >= 0)
            lines.push_back("Radius " + Number(now.radius));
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
