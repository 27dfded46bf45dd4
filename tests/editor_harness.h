#pragma once
// Runs the real editor on the script host and reads back what it shows.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/script/script_host.h"

// Starts the editor afresh with the keys of a key script queued (named keys as <Up>,
// <Enter>, ...) and runs it until it ends or asks for a key that is not there.
RunOutcome RunKeys(std::string_view script);

// The characters shown in text row `row` from `column` on, recognised from the cells'
// pixels: a blank cell reads " ", a cell that shows no glyph of the font reads "?".
std::string TextAt(int row, int column, int length);
// The colour of the glyph in a cell, or -1 when the cell is blank.
int TextColourAt(int row, int column);

uint8_t ScreenPixel(int x, int y);

// A key repeated: Repeat("<Right>", 3).
std::string Repeat(const std::string& key, int times);
// The arrow keys that take the tile cursor from (0, 0) to (x, y).
std::string CursorTo(int x, int y);
