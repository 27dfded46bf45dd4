/*
 * Turns the last key into palette actions: letters invert, load or save the palette, arrows move a
 * cursor over a 32 by 8 grid, and space picks the colour under it. The cursor position and current
 * colour live in the shared editor state, and the drawing functions take them from there rather
 * than as arguments. Picking or stepping a colour ends in ShowCurrentColour, which repaints the
 * sample box and the numbers.
 */
#include "palette/palette_panel.h"

#include <string>

#include "files/palette_files.h"
#include "palette/palette.h"
#include "palette/palette_inversion.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "shell/editor_state.h"

namespace {
constexpr int PaletteCursorColour = 40;
constexpr int GapColour = 0;
constexpr int16_t LastColumn = 31;
constexpr int16_t LastRow = 7;

constexpr int ReadoutRow = 20;
constexpr int ReadoutColumn = 24;
constexpr int ReadoutWidth = 16;

// The coordinate must refer to the editor's own column or row: the old box is erased while it
// still holds the old value, and the new one drawn after it changes.
void MovePaletteCursor(int16_t& coordinate, int16_t value) {
    DrawPaletteCursor(GapColour);
    coordinate = value;
    DrawPaletteCursor(PaletteCursorColour);
}
} // namespace

void HandlePaletteKeys() {
    const std::string key = LowerCase(editor.lastKey);
    if (key == "i") {
        InvertPalette();
        // The readout shows numbers, which the palette change does not recolour.
        ShowCurrentColour();
    } else if (key == "l") {
        LoadPalette();
    } else if (key == "s") {
        SavePalette();
    }

    int16_t& c = editor.paletteCol;
    int16_t& r = editor.paletteRow;
    const std::string& read = editor.lastKey;
    if (read == " ") {
        // Read from the screen: with the grid as drawn that is 8c + r.
        editor.currentColour = int16_t(GetPixel(5 + 5 * c, 155 + 5 * r));
        ShowCurrentColour();
    } else if (read == KeyUp) {
        MovePaletteCursor(r, r == 0 ? LastRow : int16_t(r - 1));
    } else if (read == KeyDown) {
        MovePaletteCursor(r, r == LastRow ? 0 : int16_t(r + 1));
    } else if (read == KeyLeft) {
        MovePaletteCursor(c, c == 0 ? LastColumn : int16_t(c - 1));
    } else if (read == KeyRight) {
        MovePaletteCursor(c, c == LastColumn ? 0 : int16_t(c + 1));
    }
}

// The swatch under the palette cursor shows entry 8c + r.
int16_t EntryUnderPaletteCursor() {
    return int16_t(8 * editor.paletteCol + editor.paletteRow);
}

void DrawPaletteCursor(int colour) {
    // Neighbouring boxes share an edge: column 0 spans x 4 to 9, column 1 spans 9 to 14. The pixel
    // that space reads, at 5 + 5c, lies just inside the outline.
    const int left = 4 + 5 * editor.paletteCol;
    const int top = 154 + 5 * editor.paletteRow;
    DrawLine(left, top, left + 5, top + 5, colour, BoxOutline);
}

void ShowCurrentColour() {
    DrawLine(192, 165, 211, 188, editor.currentColour, FilledBox);
    Locate(ReadoutRow, ReadoutColumn);
    // Blanks the old text first, since a shorter readout such as 7,0,0,0 would leave digits of
    // 255,63,63,63 behind.
    PrintText(Spaces(ReadoutWidth), false);
    Locate(ReadoutRow, ReadoutColumn);
    PrintText(NumberText(editor.currentColour), false);
    PrintText(",", false);
    RGBTriple colour;
    GetRGB(editor.currentColour, colour);
    PrintText(NumberText(colour.red), false);
    PrintText(",", false);
    PrintText(NumberText(colour.green), false);
    PrintText(",", false);
    PrintText(NumberText(colour.blue), false);
}

void ColourStepUp() {
    editor.currentColour = editor.currentColour == 255 ? 0 : int16_t(editor.currentColour + 1);
    ShowCurrentColour();
}

void ColourStepDown() {
    editor.currentColour = editor.currentColour == 0 ? 255 : int16_t(editor.currentColour - 1);
    ShowCurrentColour();
}
