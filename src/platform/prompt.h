#pragma once
// The one-line name prompt.
#include <cstddef>
#include <string>
#include <string_view>

// Prints the prompt at the text cursor, lets the user type and edit one line and returns
// the one item typed: leading blanks skipped, then either the text inside double quotes or
// the text up to a comma without its trailing blanks. A line with more after the item
// gets "Redo from start" and the prompt again. Ctrl+C ends the program with "*Break*".
std::string PromptLine(std::string_view prompt);

// Takes the item from a line as PromptLine does; false when more than blanks follows it.
bool TakeItem(std::string_view line, std::string& item);

// A prompt and the line typed at it, as the screen shows them.
struct PromptOnScreen {
    int number;            // counts the prompts shown, so that a new one is told from the last
    int firstRow, lastRow; // the text rows the prompt and its line (caret included) cover
    std::string prompt;    // the characters of the prompt's cells
    std::string line;      // the characters of the line's cells
    size_t cursor;         // where in the line the next character typed goes
};
// False while no line is being typed.
bool ReadPromptOnScreen(PromptOnScreen& shown);
