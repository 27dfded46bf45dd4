#pragma once
// The lines the screen is said in: plain, short English that a screen reader reads well.
#include <string>

#include "speech/screen_words.h"

// "Cursor 3, 4: colour 15, red 63, green 63, blue 63"
std::string TileCursorLine(const CursorWords& cursor);
// "Palette cursor 1, 7: colour 15, red 63, green 63, blue 63"
std::string PaletteCursorLine(const CursorWords& cursor);
// "Current colour 15, red 63, green 63, blue 63"
std::string CurrentColourLine(const ColourWords& colour);
// "Tool: Draw", or a shape tool with its options: "Line tool: Box off, Fill off", or the
// grab tool with its rectangle's size: "Grab tool: size 7x5".
std::string ToolLine(const ToolWords& tools);
// "Line tool ended"
std::string ToolEndedLine(const ToolWords& tools);
// "Box on"
std::string OptionLine(const ShapeOption& option);
// "Radius 3"
std::string RadiusLine(int radius);
// "Size 7x5"
std::string SizeLine(const std::string& size);
// "Repeat: brick", or "Repeat off" for no name.
std::string SettingLine(const std::string& setting, const std::string& name);
// The prompt and the line typed at it: "Picture Name: grass".
std::string PromptLine(const PromptOnScreen& prompt);
// What changed in the typed line, briefly: what was typed on ("g", "space") or deleted
// ("Deleted g") at its end, and otherwise the line whole.
std::string LineChange(const PromptOnScreen& before, const PromptOnScreen& after);
// That what the message row showed went: "Prompt closed", "Question closed" (a message
// asking [y/n]) or "Message closed".
std::string ClosedLine(bool wasPrompt, const std::string& message);

// Text as a screen reader takes it: a character the font has no glyph for, which the screen
// shows as a box, becomes "?".
std::string Readable(std::string text);
