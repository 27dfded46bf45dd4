#include "speech/phrases.h"

namespace {

std::string Number(int n) {
    return std::to_string(n);
}

std::string ColourWordsLine(const ColourWords& colour) {
    return "colour " + Number(colour.index) + ", red " + Number(colour.red) + ", green " +
           Number(colour.green) + ", blue " + Number(colour.blue);
}

std::string OnOff(bool on) {
    return on ? "on" : "off";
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

} // namespace

std::string TileCursorLine(const CursorWords& cursor) {
    return "Cursor " + Number(cursor.x) + ", " + Number(cursor.y) + ": " +
           ColourWordsLine(cursor.colour);
}

std::string PaletteCursorLine(const CursorWords& cursor) {
    return "Palette cursor " + Number(cursor.x) + ", " + Number(cursor.y) + ": " +
           ColourWordsLine(cursor.colour);
}

std::string CurrentColourLine(const ColourWords& colour) {
    return "Current " + ColourWordsLine(colour);
}

std::string ToolLine(const ToolWords& tools) {
    if (tools.list == PixelToolList)
        return "Tool: " + Readable(tools.pixelTool);
    std::string line = Readable(tools.list) + " tool";
    std::string separator = ": ";
    for (const ShapeOption& option : tools.options) {
        line += separator + Readable(option.name) + " " + OnOff(option.on);
        separator = ", ";
    }
    if (tools.radius >= 0)
        line += separator + "radius " + Number(tools.radius);
    if (!tools.size.empty())
        line += separator + "size " + Readable(tools.size);
    return line;
}

std::string ToolEndedLine(const ToolWords& tools) {
    return Readable(tools.list) + " tool ended";
}

std::string OptionLine(const ShapeOption& option) {
    return Readable(option.name) + " " + OnOff(option.on);
}

std::string RadiusLine(int radius) {
    return "Radius " + Number(radius);
}

std::string SizeLine(const std::string& size) {
    return "Size " + Readable(size);
}

std::string SettingLine(const std::string& setting, const std::string& name) {
    return name.empty() ? setting + " off" : setting + ": " + Readable(name);
}

std::string PromptLine(const PromptOnScreen& prompt) {
    const std::string asked = Readable(Trimmed(prompt.prompt));
    if (prompt.line.empty())
        return asked;
    return asked + " " + TypedWords(prompt.line);
}

std::string LineChange(const PromptOnScreen& before, const PromptOnScreen& after) {
    const std::string &was = before.line, &is = after.line;
    if (is.size() > was.size() && is.compare(0, was.size(), was) == 0)
        return TypedWords(is.substr(was.size()));
    if (was.size() > is.size() && was.compare(0, is.size(), is) == 0)
        return "Deleted " + TypedWords(was.substr(is.size()));
    return PromptLine(after);
}

std::string ClosedLine(bool wasPrompt, const std::string& message) {
    if (wasPrompt)
        return "Prompt closed";
    const std::string question = "[y/n]";
    const bool asked =
        message.size() >= question.size() &&
        message.compare(message.size() - question.size(), question.size(), question) == 0;
    return asked ? "Question closed" : "Message closed";
}

std::string Readable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            c = '?';
    return text;
}
