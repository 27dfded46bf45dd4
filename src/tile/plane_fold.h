#pragma once
// Drawing through the repeat. A figure is drawn on the endless plane of which the tile is
// the copy at (0, 0); each of its plane pixels and their symmetry images paints the tile
// pixel L(X, Y) that the chosen repeat layout shows there. With no repeat the plane is the
// tile alone, and whatever lies off it is cut away.
#include <cstdint>

#include "tile/repeat_layouts.h"

// The tile pixels a figure covers: bit x of rows[y] for tile pixel (x, y).
struct TileCoverage {
    uint32_t rows[20];
    int fullRows;
};
constexpr uint32_t WholeCoveredRow = (1u << 20) - 1;

void ClearCoverage(TileCoverage& coverage);
bool Covers(const TileCoverage& coverage, int x, int y);
// Every tile pixel is covered: nothing more can change what the figure paints.
bool CoverageComplete(const TileCoverage& coverage);

// The plane pixels (x0..x1, y), or (x, y0..y1), ends in either order, and their symmetry
// images, through L into the coverage. A run is worked in pieces no longer than the
// layout's period, so its length costs nothing.
void CoverPlaneRow(TileCoverage& coverage, int y, int x0, int x1);
void CoverPlaneColumn(TileCoverage& coverage, int x, int y0, int y1);
void CoverPlanePixel(TileCoverage& coverage, int x, int y);

// L(x, y) for the repeat in force; false when there is none and (x, y) lies off the tile.
bool TileOfPlanePixel(int x, int y, TilePixel& pixel);

// The tile pixel and its symmetry images for the setting in force, the pixel first; an
// image may repeat another. Returns how many were written.
int SymmetryImages(TilePixel pixel, TilePixel (&images)[8]);

// How many images the symmetry in force gives a figure, the figure itself counted: 1, 2, 4
// or 8. They are numbered as the figure's images are painted everywhere: 0 the figure
// itself, then its mirror image across the tile's middle column (left-right, four-way and
// eight-way) and across its middle row (top-bottom, four-way, eight-way), then across both
// (four-way, eight-way), then for eight-way those four with x and y swapped.
int SymmetryImageCount();

// A piece of a plane run as it lands on the tile: `length` tile pixels from (x, y) on, each
// the next one `step` (1 or -1) along the tile's row, or its column when `vertical`; the
// run's pixels from `offset` on land there. The run `r` plane rows further down, for r below
// `rows`, lands through the same image as this piece moved r times `across` (1 or -1) across
// the tile: that long the piece stays within one copy of the tile.
struct TileRun {
    int x, y;
    bool vertical;
    int step, offset, length;
    int across, rows;
};
constexpr int MostRunPieces = 2;

// Where image `image` of the plane run of `length` pixels (1 to 20) from (x, y) to the
// right lands on the tile: at most two pieces, in the order of the run, leaving out what
// lies off the tile while there is no repeat. Image 0 is the run itself whatever the
// symmetry.
int FoldPlaneRun(int image, int x, int y, int length, TileRun (&pieces)[MostRunPieces]);

// The rows of a plane rectangle land in bands: of the `rowsLeft` runs of `length` pixels from
// (x, y) down, the first `rows` (at least one) land through image `image` as the `count`
// pieces FoldPlaneRun gives for the first of them, each moved across the tile as its
// `across` says, row by row.
struct TileBand {
    int rows, count;
    TileRun pieces[MostRunPieces];
};
TileBand FoldPlaneBand(int image, int x, int y, int length, int rowsLeft);

// The plane pixels the arrows move a point over while a repeat is in force: the tile and a
// copy's width beyond it each way, 60 by 60, as many as the tessellation view shows.
constexpr int FirstReachablePlanePixel = -20;
constexpr int LastReachablePlanePixel = 39;

// The layout drawing goes through; false while there is no repeat.
bool RepeatLayoutInForce(RepeatLayout& layout);
