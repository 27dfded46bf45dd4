#include "brush/brush.h"

#include <algorithm>
#include <cstring>

#include "platform/screen_rows.h"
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
// Paints `rows` rows of the brush, `width` apart from `colours` on, where `piece` lands them.
void PaintPiece(uint8_t* tile, const TileRun& piece, int rows, const uint8_t* colours, int width) {
    uint8_t* at = tile + TileSize * piece.y + piece.x;
    if (piece.vertical) {
        for (int r = 0; r < rows; ++r, at += piece.across, colours += width)
            for (int n = 0; n < piece.length; ++n)
                at[TileSize * piece.step * n] = colours[n];
    } else if (piece.step > 0) {
        CopyRows(at, TileSize * piece.across, colours, width, piece.length, rows);
    } else {
        CopyRowsReversed(at - piece.length + 1, TileSize * piece.across, colours, width,
                         piece.length, rows);
    }
}
} // namespace

// Painted in the order stated, a band of rows at a time: the rows that land alike (as the
// fold's pieces moved across the tile) need one fold between them. Each piece is painted for
// the whole band before the next; that keeps the order, as within one image two pixels of a
// band land on the same tile pixel only in mirror, and there only on the same row, where the
// pieces go in the row's order.
bool StampBrush() {
    const int width = editor.brushWidth, height = editor.brushHeight;
    if (width == 0 || height == 0)
        return false;
    uint8_t* tile = BlockPixels(editor.Tile);
    for (int image = SymmetryImageCount() - 1; image >= 0; --image)
        for (int j = 0, rows = 0; j < height; j += rows) {
            const TileBand band =
                FoldPlaneBand(image, editor.cursor.x, editor.cursor.y + j, width, height - j);
            const uint8_t* row = editor.brushPixels + width * j;
            for (int k = 0; k < band.count; ++k)
                PaintPiece(tile, band.pieces[k], band.rows, row + band.pieces[k].offset, width);
            rows = band.rows;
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
