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
#include "recovery/recovery.h"
#include "shapes/shape_preview.h"
#include "shell/editor_state.h"
#include "shell/quit_prompt.h"
#include "shell/whole_screen.h"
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
WholeScreen kept;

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
    bool marked[TileSize * TileSize] = {};
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x) {
            TilePixel pixel;
            if (TileOfPlanePixel(x, y, pixel))
                marked[pixel.y * TileSize + pixel.x] = true;
        }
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
    KeepWholeScreen(kept);
    firstCorner = movingCorner = editor.cursor;
    // A record made at the quit question holds the main loop as the tool leaves it.
    SetScreenAToolLeaves(&kept, firstCorner);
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
    SetScreenAToolLeaves(nullptr, firstCorner);
    editor.cursor = firstCorner;
    PutWholeScreenBack(kept);
    ShowBrushSetting();
}
