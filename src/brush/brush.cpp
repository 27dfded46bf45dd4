#include "brush/brush.h"

#include <cstring>

#include "platform/screen_rows.h"
#include "shell/editor_state.h"
#include "shell/seamless_keys.h"
#include "tile/pixel_block.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

void TakeBrush(int left, int top, int width, int height) {
    const uint8_t* tile = BlockPixels(editor.Tile);
    // Past its own pixels the brush holds zeros, so that equal brushes are equal bytes.
    std::memset(editor.brushPixels, 0, sizeof editor.brushPixels);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            TilePixel pixel;
            if (TileOfPlanePixel(left + i, top + j, pixel))
                editor.brushPixels[j * width + i] = tile[pixel.y * TileSize + pixel.x];
        }
    editor.brushWidth = int16_t(width);
    editor.brushHeight = int16_t(height);
}

namespace {
// The bands of one image. A band ends where a piece leaves its copy of the tile; 20 rows
// lie in two columns of copies side by side at most, and cross one seam in each at most, so
// they make three bands at most. Without a repeat the three are the rows before the tile, on
// it and past it.
constexpr int MostBands = 3;

struct ImageBands {
    int count;
    TileBand bands[MostBands];
};

void FoldImage(int image, int width, int height, ImageBands& folded) {
    folded.count = 0;
    for (int j = 0; j < height; j += folded.bands[folded.count++].rows)
        folded.bands[folded.count] =
            FoldPlaneBand(image, editor.cursor.x, editor.cursor.y + j, width, height - j);
}

// Whether the brush alone paints every tile pixel: 20 by 20, landing with no seam that
// folds it onto itself, that is through any repeat but mirror, or from the tile's corner.
bool CoversTheTile(int width, int height) {
    RepeatLayout layout = RepeatLayout::Grid;
    const bool wrapping = RepeatLayoutInForce(layout);
    return width == TileSize && height == TileSize &&
           ((wrapping && layout != RepeatLayout::Mirror) ||
            (editor.cursor.x == 0 && editor.cursor.y == 0));
}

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

void Paint(uint8_t* tile, const ImageBands& image, int width) {
    const uint8_t* row = editor.brushPixels;
    for (int b = 0; b < image.count; ++b) {
        const TileBand& band = image.bands[b];
        for (int k = 0; k < band.count; ++k)
            PaintPiece(tile, band.pieces[k], band.rows, row + band.pieces[k].offset, width);
        row += width * band.rows;
    }
}
} // namespace

// Painted in the order stated, a band of rows at a time: the rows that land alike (as the
// fold's pieces moved across the tile) need one fold between them. Each piece is painted for
// the whole band before the next; that keeps the order, as within one image two pixels of a
// band land on the same tile pixel only in mirror, and there only on the same row, where the
// pieces go in the row's order. When the brush alone covers the tile (20 by 20, through any
// repeat but mirror) its images would all be painted over, and are left out.
bool StampBrush() {
    const int width = editor.brushWidth, height = editor.brushHeight;
    if (width == 0 || height == 0)
        return false;
    uint8_t* tile = BlockPixels(editor.Tile);
    ImageBands brush;
    FoldImage(0, width, height, brush);
    if (!CoversTheTile(width, height))
        for (int image = SymmetryImageCount() - 1; image > 0; --image) {
            ImageBands folded;
            FoldImage(image, width, height, folded);
            Paint(tile, folded, width);
        }
    Paint(tile, brush, width);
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
    ShowSetting(BrushRow, BrushHotkey, BrushLabel, BrushSizeName());
}
