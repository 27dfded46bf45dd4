#include "brush/brush.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "shell/editor_state.h"
#include "shell/seamless_keys.h"
#include "tile/pixel_block.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

namespace {
constexpr int BrushRow = 21;
constexpr int MostPixels = TileSize * TileSize;
} // namespace

void TakeBrush(int left, int top, int width, int height) {
    int16_t shown[MostPixels];
    FoldPlaneRectangle(0, left, top, width, height, shown);
    const uint8_t* tile = BlockPixels(editor.Tile);
    // Past its own pixels the brush holds zeros, so that equal brushes are equal bytes.
    std::memset(editor.brushPixels, 0, sizeof editor.brushPixels);
    for (int n = 0; n < width * height; ++n)
        editor.brushPixels[n] = shown[n] >= 0 ? tile[shown[n]] : 0;
    editor.brushWidth = int16_t(width);
    editor.brushHeight = int16_t(height);
}

namespace {
// The stamp is worked backwards: each tile pixel takes the first colour that reaches it,
// which is the last one painting forwards would leave, and the work ends as soon as every
// tile pixel has its colour (through a repeat other than mirror, the brush alone when it is
// 20 by 20).
struct Stamp {
    uint8_t* tile;
    TileCoverage taken;

    // Along a row the pixels still free are found as bits; down a column one by one.
    void Paint(const TileRun& piece, const uint8_t* colours) {
        if (piece.vertical) {
            for (int n = 0; n < piece.length; ++n) {
                const int y = piece.y + piece.step * n;
                const uint32_t bit = 1u << piece.x;
                if ((taken.rows[y] & bit) == 0) {
                    tile[TileSize * y + piece.x] = colours[n];
                    Take(taken.rows[y], bit);
                }
            }
            return;
        }
        const int first = piece.step > 0 ? piece.x : piece.x - piece.length + 1;
        const uint32_t span = (WholeCoveredRow >> (TileSize - piece.length)) << first;
        uint32_t& row = taken.rows[piece.y];
        const uint32_t free = span & ~row;
        if (free == 0)
            return;
        uint8_t* line = tile + TileSize * piece.y;
        if (free == span && piece.step > 0) {
            std::memcpy(line + first, colours, size_t(piece.length));
        } else if (free == span) {
            std::reverse_copy(colours, colours + piece.length, line + first);
        } else {
            for (uint32_t bits = free; bits != 0; bits &= bits - 1) {
                const int x = std::countr_zero(bits);
                line[x] = colours[piece.step > 0 ? x - piece.x : piece.x - x];
            }
        }
        Take(row, span);
    }

    void Take(uint32_t& row, uint32_t bits) {
        row |= bits;
        if (row == WholeCoveredRow)
            ++taken.fullRows;
    }
};
} // namespace

bool StampBrush() {
    const int width = editor.brushWidth, height = editor.brushHeight;
    if (width == 0 || height == 0)
        return false;
    Stamp stamp{BlockPixels(editor.Tile), {}};
    ClearCoverage(stamp.taken);
    const int images = SymmetryImageCount();
    for (int image = 0; image < images && !CoverageComplete(stamp.taken); ++image)
        for (int j = height - 1; j >= 0 && !CoverageComplete(stamp.taken); --j) {
            TileRun pieces[MostRunPieces];
            const int count =
                FoldPlaneRun(image, editor.cursor.x, editor.cursor.y + j, width, pieces);
            const uint8_t* row = editor.brushPixels + width * j;
            for (int k = count - 1; k >= 0; --k)
                stamp.Paint(pieces[k], row + pieces[k].offset);
        }
    RestorePreview();
    ShowCursorInfo();
    return true;
}

std::string BrushSizeName() {
    if (editor.brushWidth == 0 || editor.brushHeight == 0)
        return {};
    return std::to_string(editor.brushWidth) + "x" + std::to_string(editor.brushHeight);
}

void ShowBrushSetting() {
    ShowSetting(BrushRow, "G ", "Brush", BrushSizeName());
}
