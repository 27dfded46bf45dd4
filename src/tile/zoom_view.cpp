#include "tile/zoom_view.h"

#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/video.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"

namespace {
constexpr int CellPitch = 5;
constexpr int CellInside = 4;
constexpr int GridOrigin = 20;
constexpr int TileCursorColour = 40;
constexpr int GridLineColour = 19;

constexpr int ReadoutRow = 7;
constexpr int ReadoutColumn = 17;
constexpr int ReadoutWidth = 11;
} // namespace

// Runs on every pass of the shape tools' loops, so it fills rows straight into the
// screen memory instead of going pixel by pixel.
void FillZoomCell(int16_t x, int16_t y, uint8_t colour) {
    uint8_t* row = FrameBuffer + (GridOrigin + 1 + CellPitch * y) * ScreenWidth + GridOrigin + 1 +
                   CellPitch * x;
    for (int i = 0; i < CellInside; ++i, row += ScreenWidth)
        std::memset(row, colour, CellInside);
}

// Painted from what the PreviewArea shows, so a shape preview over the tile is magnified
// as well.
void RedrawZoomGrid() {
    for (int16_t x = 0; x < TileSize; ++x)
        for (int16_t y = 0; y < TileSize; ++y)
            FillZoomCell(x, y, FrameBuffer[(PreviewTop + y) * ScreenWidth + PreviewLeft + x]);
}

void RestorePreview() {
    PutBlock(editor.Tile, PreviewLeft, PreviewTop);
    RedrawZoomGrid();
}

void DrawTileCursor(int colour) {
    const int left = GridOrigin + CellPitch * editor.cursor.x;
    const int top = GridOrigin + CellPitch * editor.cursor.y;
    DrawLine(left, top, left + CellPitch, top + CellPitch, colour, BoxOutline);
}

void MoveTileCursor() {
    GridPoint& cursor = editor.cursor;
    const std::string& key = editor.lastKey;
    const int16_t last = TileSize - 1;
    if (key != KeyUp && key != KeyDown && key != KeyLeft && key != KeyRight)
        return;
    DrawTileCursor(GridLineColour);
    if (key == KeyUp)
        cursor.y = cursor.y == 0 ? last : int16_t(cursor.y - 1);
    else if (key == KeyDown)
        cursor.y = cursor.y == last ? 0 : int16_t(cursor.y + 1);
    else if (key == KeyLeft)
        cursor.x = cursor.x == 0 ? last : int16_t(cursor.x - 1);
    else
        cursor.x = cursor.x == last ? 0 : int16_t(cursor.x + 1);
    DrawTileCursor(TileCursorColour);
    ShowCursorInfo();
}

// The colour comes from the Tile, not from the screen.
void ShowCursorInfo() {
    const int16_t colour = BlockPixel(editor.Tile, editor.cursor.x, editor.cursor.y);
    const std::string text = TrimLeft(NumberText(editor.cursor.x)) + "," +
                             NumberText(editor.cursor.y) + "," + NumberText(colour);
    PrintField(text, ReadoutColumn, ReadoutRow, ReadoutWidth);
}

void PrintField(std::string_view text, int column, int row, int fieldWidth) {
    Locate(row, column);
    PrintText(Spaces(fieldWidth), false);
    Locate(row, column);
    PrintText(text, false);
}
