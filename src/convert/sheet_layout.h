#pragma once
// Where each tile stands on a sheet: cells of 20*scale pixels, a margin around the whole
// sheet, spacing between cells, and each tile extruded (its edge pixels repeated outward)
// inside its own cell. One arithmetic for making sheets, cutting them, and the tileset
// file that tells a map editor where the tiles are.
#include <cstdint>

constexpr int MaxSheetSide = 8192;

struct SheetSpacing {
    int scale = 1;
    int margin = 0;
    int spacing = 0;
    int extrude = 0;
};

struct SheetLayout {
    SheetSpacing spacing;
    int tiles = 1;
    int columns = 1;
    int rows = 1;
};

// A tile's own pixels on a side: 20 * scale.
int TileSpan(const SheetSpacing& spacing);
// The distance from one cell to the next: the tile, its extrusion both sides, the spacing.
int CellPitch(const SheetSpacing& spacing);
// The pixels count cells take on one side: the margin both sides, each cell with its
// extrusion, spacing between cells.
int64_t SheetSpan(const SheetSpacing& spacing, int64_t cells);

// columns and rows for tiles in the given number of columns (rows as many as needed).
SheetLayout LayoutInColumns(const SheetSpacing& spacing, int tiles, int columns);
// The number of columns whose sheet is closest to square (the ratio of its longer side to
// its shorter nearest to 1); of equally square ones the widest.
int ClosestToSquareColumns(const SheetSpacing& spacing, int tiles);

int64_t SheetWidth(const SheetLayout& layout);
int64_t SheetHeight(const SheetLayout& layout);

// The top-left pixel of tile index's own pixels, inside its extrusion.
int TileLeft(const SheetLayout& layout, int index);
int TileTop(const SheetLayout& layout, int index);

// What a map editor is told, so that it finds each tile's own pixels: the margin up to
// the first tile's own pixels, and the gap between one tile's own pixels and the next.
int TilesetMargin(const SheetSpacing& spacing);
int TilesetSpacing(const SheetSpacing& spacing);

// How a sheet of span pixels on one side divides into cells of the given spacing (whose
// extrusion counts as margin and spacing): the number of cells when it fits exactly,
// otherwise 0 and the nearest spans that would fit, below (0 when none does) and above.
struct SpanFit {
    int cells = 0;
    int64_t below = 0;
    int64_t above = 0;
};
SpanFit FitSpan(const SheetSpacing& spacing, int64_t span);
