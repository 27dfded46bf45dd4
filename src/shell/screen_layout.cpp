#include "shell/screen_layout.h"

#include <cmath>

#include "palette/palette_panel.h"
#include "platform/screen.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "tile/zoom_view.h"

namespace {
constexpr int GridColour = 19;
constexpr int FrameColour = 40;
constexpr int InnerFrameColour = 4;
constexpr int CursorColour = 40;

void Label(std::string_view text) {
    PrintText(text, false);
}

// Hotkey letters stand out; the text colour goes straight back so that all other text
// comes out in textColour.
void Hotkey(std::string_view text) {
    SetTextColour(editor.hotkeyColour);
    PrintText(text, false);
    SetTextColour(editor.textColour);
}

void EndRow() {
    NewLine();
}

void SetModeMarks(std::string_view paletteMark, std::string_view editMark) {
    Locate(9, 17);
    PrintText(paletteMark, true);
    Locate(10, 17);
    PrintText(editMark, true);
}

void ShowFileCommands(std::string_view title) {
    Locate(17, 2);
    PrintText(title, true);
    Locate(18, 2);
    Hotkey("L");
    Label("oad ");
    Hotkey("S");
    Label("ave ");
    Hotkey("I");
    Label("nvert      ");
    EndRow();
}

void DrawGridLines() {
    for (int v = 20; v <= 120; v += 5) {
        DrawLine(v, 20, v, 120, GridColour, PlainLine);
        DrawLine(20, v, 120, v, GridColour, PlainLine);
    }
}

void DrawSwatches() {
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 8; ++r)
            DrawLine(5 + 5 * c, 155 + 5 * r, 8 + 5 * c, 158 + 5 * r, 8 * c + r, FilledBox);
}

void DrawFrames() {
    DrawLine(123, 21, 144, 42, GridColour, BoxOutline);
    DrawLine(1, 10, 319, 199, FrameColour, BoxOutline);
    DrawLine(2, 11, 318, 198, InnerFrameColour, BoxOutline);
}

void DrawToolList() {
    SetTextColour(editor.textColour);
    Locate(3, 28);
    Label("Tools: ");
    EndRow();
    Locate(5, 28);
    Label("[ ] ");
    Hotkey("D");
    Label("ropper");
    EndRow();
    Locate(6, 28);
    Label("[ ] ");
    Hotkey("R");
    Label("eplace");
    EndRow();
    Locate(7, 28);
    Label("[X] Dra");
    Hotkey("w");
    EndRow();
    ShowToolMarks();
}

void DrawSeparator() {
    DrawLine(216, 58, 318, 58, FrameColour, PlainLine);
    DrawLine(217, 59, 318, 59, InnerFrameColour, PlainLine);
}

void DrawCursorBoxes() {
    DrawPaletteCursor(CursorColour);
    DrawTileCursor(CursorColour);
}

void DrawModeList() {
    Locate(9, 19);
    Hotkey("C");
    Label("olor");
    EndRow();
    Locate(10, 19);
    Hotkey("E");
    Label("dit tile");
    EndRow();
    Locate(12, 19);
    Hotkey("TAB ");
    Label("Toggle");
    EndRow();
    Locate(14, 19);
    Label("E");
    Hotkey("x");
    Label("it");
    EndRow();
}

void DrawColourKeys() {
    Locate(17, 24);
    Hotkey("M");
    Label(", ");
    Hotkey("N");
    EndRow();
    Locate(18, 24);
    Label("Color +, -");
    EndRow();
}

// The trailing blanks make each row as wide as what the shape tools print there.
void DrawShapeList() {
    Locate(9, 29);
    Hotkey("A ");
    Label("Line   ");
    EndRow();
    Locate(10, 29);
    Hotkey("B ");
    Label("Circle  ");
    EndRow();
}
} // namespace

// Clears nothing: the tile's views, the command panel, the mode marks and the message
// row keep what they show.
void DrawScreen() {
    DrawGridLines();
    DrawSwatches();
    ShowCurrentColour();
    PrintCentred(1, 15, "20x20 Tesselcraft");
    DrawFrames();
    DrawToolList();
    DrawSeparator();
    DrawCursorBoxes();
    DrawModeList();
    DrawColourKeys();
    ShowCursorInfo();
    DrawShapeList();
}

// Half a column goes to the even neighbour: the 17-character title starts at column 12.
void PrintCentred(int row, int colour, std::string_view text) {
    const int column = int(std::nearbyint(20.0 - double(text.size()) / 2.0));
    Locate(row, column);
    SetTextColour(colour);
    PrintText(text, false);
}

void ShowPaletteCommands() {
    SetModeMarks("X", " ");
    ShowFileCommands("Palette:");
}

void ShowPictureCommands() {
    SetModeMarks(" ", "X");
    ShowFileCommands("Picture:");
}

void ShowLineCommands() {
    Locate(17, 2);
    PrintText("Line:   ", true);
    Locate(18, 2);
    Hotkey("S");
    Label("witch Endpoint ");
    Hotkey("I");
    Label("nvert");
    EndRow();
}

// Only ever follows the palette or picture commands, whose columns 18-23 hold blanks.
void ShowCircleCommands() {
    Locate(17, 2);
    PrintText("Circle: ", true);
    Locate(18, 2);
    Hotkey("I");
    Label("nvert          ");
    EndRow();
}

void ShowEditCommands() {
    SetModeMarks(" ", "X");
    if (editor.panelKind == PicturePanel)
        ShowPictureCommands();
    else if (editor.panelKind == LinePanel)
        ShowLineCommands();
    else if (editor.panelKind == CirclePanel)
        ShowCircleCommands();
}
