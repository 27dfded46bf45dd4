#include "brush/brush.h"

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

// Whether the image paints every tile pixel: each piece paints a rectangle over its band.
bool CoversTheTile(const ImageBands& image) {
    TileCoverage covered{};
    for (int b = 0; b < image.count; ++b) {
        const int rows = image.bands[b].rows;
        for (int k = 0; k < image.bands[b].count; ++k) {
            const TileRun& piece = image.bands[b].pieces[k];
            // Back to the first pixel along the piece, and across the tile over the band.
            const int along = piece.step > 0 ? 0 : 1 - piece.length;
            const int across = piece.across > 0 ? 0 : 1 - rows;
            const int left = piece.x + (piece.vertical ? across : along);
            const int top = piece.y + (piece.vertical ? along : across);
            const int width = piece.vertical ? rows : piece.length;
            const int height = piece.vertical ? piece.length : rows;
            const uint32_t span = (WholeCoveredRow >> (TileSize - width)) << left;
            for (int y = top; y < top + height; ++y)
                covered.rows[y] |= span;
        }
    }
    for (const uint32_t row : covered.rows)
        if (row != WholeCoveredRow)
            return false;
    return true;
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
    if (!CoversTheTile(brush))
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
    ShowSetting(BrushRow, "G ", "Brush", BrushSizeName());
}
