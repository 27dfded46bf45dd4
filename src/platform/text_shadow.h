#pragma once
// Beside the text grid, the character each text cell last received: what the screen's
// text rows say, without reading it back from their pixels. Every glyph reaches the screen
// through PrintText, which keeps this in step; a cleared screen holds blanks.
#include <string>

#include "platform/screen.h"

// Row r, column c (both from 1) is TextShadow[r - 1][c - 1]. Code that puts screen pixels
// back wholesale puts back the same rows of this beside them.
extern char TextShadow[TextRows][TextColumns];

// The characters of `width` cells of text row `row` from `column` on, as far as the row
// reaches.
std::string ShadowText(int row, int column, int width);

// After pixels were put on the screen wholesale (a screen brought back from a file): each
// cell takes the character whose glyph it shows, a cell that shows none a blank.
void ReadTextShadowFromScreen();
