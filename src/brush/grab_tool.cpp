#include "brush/grab_tool.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "brush/brush.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/text_shadow.h"
#include "platform/video.h"
#include "shapes/shape_preview.h"
#include "shell/editor_state.h"
#include "shell/quit_prompt.h"
#include "tile/plane_cursor.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

namespace {
constexpr int GridLineColour = 19;
constexpr int TileCursorColour = 40;
// The grid lines around the cells the rectangle reads.
constexpr int MarkColour = 15;
constexpr int GridOrigin = 20, CellPitch = 5, GridEnd = GridOrigin + CellPitch * TileSize;
constexpr int ToolListColumn = 28, ToolListWidth = 11, SizeRow = 5;

// Plane pixels: the corner the tool started on and the one the arrows move.
GridPoint firstCorner, movingCorner;

struct PlaneRectangle {
    int left, top, width, height;
};

PlaneRectangle Spanned(GridPoint a, GridPoint b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1};
}

bool FitsTheBrush(GridPoint corner) {
    const PlaneRectangle r = Spanned(firstCorner, corner);
    return r.width <= TileSize && r.height <= TileSize;
}

// The screen before G, put back whole at the end: nothing the tool shows stays behind.
struct KeptScreen {
    uint8_t pixels[FrameBufferSize];
    char characters[TextRows][TextColumns];
    int row, column, colour;
};
KeptScreen kept;

void KeepScreen() {
    std::memcpy(kept.pixels, FrameBuffer, FrameBufferSize);
    std::memcpy(kept.characters, TextShadow, sizeof kept.characters);
    kept.row = TextRow();
    kept.column = TextColumn();
    kept.colour = TextColour();
}

void PutScreenBack() {
    std::memcpy(FrameBuffer, kept.pixels, FrameBufferSize);
    std::memcpy(TextShadow, kept.characters, sizeof kept.characters);
    Locate(kept.row, kept.column);
    SetTextColour(kept.colour);
}

void PrintToolListRow(int row, std::string text) {
    text.resize(ToolListWidth, ' ');
    Locate(row, ToolListColumn);
    PrintLabel(text);
}

// The tool list, the shape list and the command panel say what the tool's keys do; the
// pixel tools' keys and the picture's commands do nothing here.
void PrintGrabLabels() {
    PrintToolListRow(3, "Grab:");
    for (int row = 5; row <= 7; ++row)
        PrintToolListRow(row, "");
    Locate(9, 29);
    PrintHotkey("RET ");
    PrintLabel("Take ");
    Locate(10, 29);
    PrintHotkey("ESC ");
    PrintLabel("Cancel");
    Locate(17, 2);
    PrintLabel("Grab:   ");
    Locate(18, 2);
    PrintLabel("Arrows: other corner  ");
}

// The size in the tool list, and in the magnified view the grid lines around every cell
// the rectangle reads, with the tile cursor's outline over them.
void ShowRectangle() {
    const PlaneRectangle r = Spanned(firstCorner, movingCorner);
    PrintToolListRow(SizeRow, "Size " + std::to_string(r.width) + "x" + std::to_string(r.height));
    for (int v = GridOrigin; v <= GridEnd; v += CellPitch) {
        DrawLine(v, GridOrigin, v, GridEnd, GridLineColour, PlainLine);
        DrawLine(GridOrigin, v, GridEnd, v, GridLineColour, PlainLine);
    }
    int16_t read[TileSize * TileSize];
    FoldPlaneRectangle(0, r.left, r.top, r.width, r.height, read);
    bool marked[TileSize * TileSize] = {};
    for (int n = 0; n < r.width * r.height; ++n)
        if (read[n] >= 0)
            marked[read[n]] = true;
    for (int p = 0; p < TileSize * TileSize; ++p)
        if (marked[p]) {
            const int left = GridOrigin + CellPitch * (p % TileSize);
            const int top = GridOrigin + CellPitch * (p / TileSize);
            DrawLine(left, top, left + CellPitch, top + CellPitch, MarkColour, BoxOutline);
        }
    DrawTileCursor(TileCursorColour);
}

// True when the corner moved. Without a repeat the corner is the tile cursor, which wraps
// at the tile's edges as ever.
bool MoveCorner() {
    if (editor.repeatLayout != NoRepeat)
        return MovePointOnPlane(movingCorner, FitsTheBrush);
    const GridPoint before = editor.cursor;
    MoveTileCursor();
    movingCorner = editor.cursor;
    return before.x != editor.cursor.x || before.y != editor.cursor.y;
}
} // namespace

void GrabTool() {
    KeepScreen();
    firstCorner = movingCorner = editor.cursor;
    PrintGrabLabels();
    ShowRectangle();
    for (;;) {
        editor.lastKey = WaitKey();
        if (MoveCorner())
            ShowRectangle();
        else if (LowerCase(editor.lastKey) == "x")
            QuitPrompt();
        else if (editor.lastKey == KeyEnter || editor.lastKey == KeyEsc)
            break;
    }
    if (editor.lastKey == KeyEnter) {
        const PlaneRectangle r = Spanned(firstCorner, movingCorner);
        TakeBrush(r.left, r.top, r.width, r.height);
    }
    editor.cursor = firstCorner;
    PutScreenBack();
    ShowBrushSetting();
}
