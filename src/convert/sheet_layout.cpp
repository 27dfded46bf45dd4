#include "convert/sheet_layout.h"

#include <algorithm>

#include "convert/tile_png.h"

int TileSpan(const SheetSpacing& spacing) {
    return TileSide * spacing.scale;
}

int CellPitch(const SheetSpacing& spacing) {
    return TileSpan(spacing) + 2 * spacing.extrude + spacing.spacing;
}

int64_t SheetSpan(const SheetSpacing& spacing, int64_t cells) {
    return 2 * int64_t(spacing.margin) + cells * CellPitch(spacing) - spacing.spacing;
}

SheetLayout LayoutInColumns(const SheetSpacing& spacing, int tiles, int columns) {
    return {spacing, tiles, columns, (tiles + columns - 1) / columns};
}

int ClosestToSquareColumns(const SheetSpacing& spacing, int tiles) {
    int best = 1;
    int64_t bestLong = 0, bestShort = 1;
    for (int columns = 1; columns <= tiles; ++columns) {
        const SheetLayout layout = LayoutInColumns(spacing, tiles, columns);
        const int64_t width = SheetWidth(layout), height = SheetHeight(layout);
        const int64_t longer = std::max(width, height), shorter = std::min(width, height);
        // longer / shorter <= bestLong / bestShort, without division
        if (columns == 1 || longer * bestShort <= bestLong * shorter) {
            best = columns;
            bestLong = longer;
            bestShort = shorter;
        }
    }
    return best;
}

int64_t SheetWidth(const SheetLayout& layout) {
    return SheetSpan(layout.spacing, layout.columns);
}

int64_t SheetHeight(const SheetLayout& layout) {
    return SheetSpan(layout.spacing, layout.rows);
}

int TileLeft(const SheetLayout& layout, int index) {
    return TilesetMargin(layout.spacing) + index % layout.columns * CellPitch(layout.spacing);
}

int TileTop(const SheetLayout& layout, int index) {
    return TilesetMargin(layout.spacing) + index / layout.columns * CellPitch(layout.spacing);
}

int TilesetMargin(const SheetSpacing& spacing) {
    return spacing.margin + spacing.extrude;
}

int TilesetSpacing(const SheetSpacing& spacing) {
    return spacing.spacing + 2 * spacing.extrude;
}

SpanFit FitSpan(const SheetSpacing& spacing, int64_t span) {
    const int64_t pitch = CellPitch(spacing);
    // span = 2 margin + cells * pitch - spacing, with at least one cell
    const int64_t room = span - 2 * int64_t(spacing.margin) + spacing.spacing;
    SpanFit fit;
    if (room >= pitch && room % pitch == 0) {
        fit.cells = int(room / pitch);
        return fit;
    }
    const int64_t cellsBelow = room >= pitch ? room / pitch : 0;
    fit.below = cellsBelow > 0 ? SheetSpan(spacing, cellsBelow) : 0;
    fit.above = SheetSpan(spacing, cellsBelow + 1);
    return fit;
}
