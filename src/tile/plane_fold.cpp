#include "tile/plane_fold.h"

#include <algorithm>
#include <utility>

#include "shell/editor_state.h"

namespace {
using repeat_detail::FloorDiv;
using repeat_detail::FloorMod;

constexpr int Side = TileSize;
constexpr int Half = TileSize / 2;

// Tile pixels (c0..c1, row), c0 <= c1, both within the tile.
void CoverRowSpan(TileCoverage& coverage, int row, int c0, int c1) {
    uint32_t& bits = coverage.rows[row];
    if (bits == WholeCoveredRow)
        return;
    bits |= (WholeCoveredRow >> (Side - 1 - c1)) & ~((1u << c0) - 1);
    if (bits == WholeCoveredRow)
        ++coverage.fullRows;
}

// Where the pieces of a run go: tile rows, or tile columns for a run taken transposed.
struct Pieces {
    TileCoverage& coverage;
    bool columns;
    void operator()(int at, int lo, int hi) const {
        if (!columns) {
            CoverRowSpan(coverage, at, lo, hi);
            return;
        }
        for (int row = lo; row <= hi; ++row)
            CoverRowSpan(coverage, row, at, at);
    }
};

// The run x0..x1 (x0 <= x1) of tile row `row` in a layout whose copies repeat every 20
// pixels along the run: at most two pieces, one when it is a whole period long.
void WrapRun(int row, int x0, int x1, const Pieces& pieces) {
    if (x1 - x0 + 1 >= Side) {
        pieces(row, 0, Side - 1);
        return;
    }
    const int c0 = FloorMod(x0, Side), c1 = c0 + (x1 - x0);
    if (c1 < Side) {
        pieces(row, c0, c1);
    } else {
        pieces(row, c0, Side - 1);
        pieces(row, 0, c1 - Side);
    }
}

// A run along plane row y from x0 to x1 (x0 <= x1) in the layout, as pieces of tile rows.
void FoldRun(RepeatLayout layout, int y, int x0, int x1, const Pieces& pieces) {
    switch (layout) {
    case RepeatLayout::Grid:
        WrapRun(FloorMod(y, Side), x0, x1, pieces);
        return;
    case RepeatLayout::Brick: {
        const int shift = Half * FloorDiv(y, Side);
        WrapRun(FloorMod(y, Side), x0 - shift, x1 - shift, pieces);
        return;
    }
    case RepeatLayout::HalfDrop:
    case RepeatLayout::Mirror:
        break;
    }
    // Copies alternate along the run: two of them make its period, and within one copy
    // the piece is contiguous. A run of a whole period covers its rows in both.
    if (x1 - x0 + 1 >= 2 * Side) {
        if (layout == RepeatLayout::HalfDrop) {
            pieces(FloorMod(y, Side), 0, Side - 1);
            pieces(FloorMod(y - Half, Side), 0, Side - 1);
        } else {
            pieces(repeat_detail::Mirrored(y), 0, Side - 1);
        }
        return;
    }
    for (int copy = FloorDiv(x0, Side); copy <= FloorDiv(x1, Side); ++copy) {
        const int u0 = std::max(x0, Side * copy) - Side * copy;
        const int u1 = std::min(x1, Side * copy + Side - 1) - Side * copy;
        if (layout == RepeatLayout::HalfDrop)
            pieces(FloorMod(y - Half * copy, Side), u0, u1);
        else if (copy % 2 == 0)
            pieces(repeat_detail::Mirrored(y), u0, u1);
        else
            pieces(repeat_detail::Mirrored(y), Side - 1 - u1, Side - 1 - u0);
    }
}

// Brick is half-drop turned on its side: a column of the plane in one is a row in the other.
RepeatLayout Transposed(RepeatLayout layout) {
    switch (layout) {
    case RepeatLayout::Brick:
        return RepeatLayout::HalfDrop;
    case RepeatLayout::HalfDrop:
        return RepeatLayout::Brick;
    case RepeatLayout::Grid:
    case RepeatLayout::Mirror:
        break;
    }
    return layout;
}

// A run of plane pixels along a row (at = y) or along a column (at = x), lo <= hi.
struct PlaneRun {
    bool vertical;
    int at, lo, hi;
};

void CoverRun(TileCoverage& coverage, const PlaneRun& run) {
    RepeatLayout layout;
    if (RepeatLayoutInForce(layout)) {
        FoldRun(run.vertical ? Transposed(layout) : layout, run.at, run.lo, run.hi,
                Pieces{coverage, run.vertical});
        return;
    }
    // The tile alone: the run cut at its edges.
    const int lo = std::max(run.lo, 0), hi = std::min(run.hi, Side - 1);
    if (run.at < 0 || run.at >= Side || lo > hi)
        return;
    Pieces{coverage, run.vertical}(run.at, lo, hi);
}

// One symmetry image: x and y mirrored as asked, then swapped as asked.
struct Image {
    bool flipX, flipY, swap;
};

constexpr Image Identity{false, false, false};
constexpr Image LeftRight{true, false, false};
constexpr Image TopBottom{false, true, false};
constexpr Image Both{true, true, false};
constexpr Image eightWay[] = {Identity,
                              LeftRight,
                              TopBottom,
                              Both,
                              {false, false, true},
                              {true, false, true},
                              {false, true, true},
                              {true, true, true}};

// The images of the setting in force, the figure itself first.
std::pair<const Image*, int> ImagesInForce() {
    static constexpr Image leftRight[] = {Identity, LeftRight};
    static constexpr Image topBottom[] = {Identity, TopBottom};
    switch (editor.symmetry) {
    case LeftRightSymmetry:
        return {leftRight, 2};
    case TopBottomSymmetry:
        return {topBottom, 2};
    case FourWaySymmetry:
        return {eightWay, 4};
    case EightWaySymmetry:
        return {eightWay, 8};
    default:
        return {eightWay, 1};
    }
}

int Flip(int v) {
    return Side - 1 - v;
}

// How many tile pixels from `at` on, going `direction`, before the tile's edge.
int RoomFrom(int at, int direction) {
    return direction > 0 ? Side - at : at + 1;
}

// The way the tile pixels go while the plane pixels go `step` through plane coordinate `v`:
// the same, but in mirror the other way in every other copy.
int DirectionInCopy(RepeatLayout layout, int v, int step) {
    return layout == RepeatLayout::Mirror && FloorDiv(v, Side) % 2 != 0 ? -step : step;
}

PlaneRun ImageOf(const PlaneRun& run, const Image& image) {
    // Mirror the coordinate across the run and the one along it as the image asks.
    const bool flipAcross = run.vertical ? image.flipX : image.flipY;
    const bool flipAlong = run.vertical ? image.flipY : image.flipX;
    PlaneRun out = run;
    if (flipAcross)
        out.at = Flip(run.at);
    if (flipAlong) {
        out.lo = Flip(run.hi);
        out.hi = Flip(run.lo);
    }
    if (image.swap)
        out.vertical = !out.vertical;
    return out;
}

void CoverWithImages(TileCoverage& coverage, PlaneRun run) {
    if (run.lo > run.hi)
        std::swap(run.lo, run.hi);
    const auto [images, count] = ImagesInForce();
    for (int i = 0; i < count && !CoverageComplete(coverage); ++i)
        CoverRun(coverage, ImageOf(run, images[i]));
}
} // namespace

void ClearCoverage(TileCoverage& coverage) {
    coverage = TileCoverage{};
}

bool Covers(const TileCoverage& coverage, int x, int y) {
    return (coverage.rows[y] >> x) & 1;
}

bool CoverageComplete(const TileCoverage& coverage) {
    return coverage.fullRows == Side;
}

void CoverPlaneRow(TileCoverage& coverage, int y, int x0, int x1) {
    CoverWithImages(coverage, {false, y, x0, x1});
}

void CoverPlaneColumn(TileCoverage& coverage, int x, int y0, int y1) {
    CoverWithImages(coverage, {true, x, y0, y1});
}

// A lone pixel needs no pieces: each image is looked up in the layout directly.
void CoverPlanePixel(TileCoverage& coverage, int x, int y) {
    const auto [images, count] = ImagesInForce();
    for (int i = 0; i < count; ++i) {
        const Image& image = images[i];
        const int ix = image.flipX ? Flip(x) : x, iy = image.flipY ? Flip(y) : y;
        TilePixel pixel;
        if (image.swap ? TileOfPlanePixel(iy, ix, pixel) : TileOfPlanePixel(ix, iy, pixel))
            CoverRowSpan(coverage, pixel.y, pixel.x, pixel.x);
    }
}

bool TileOfPlanePixel(int x, int y, TilePixel& pixel) {
    RepeatLayout layout;
    if (RepeatLayoutInForce(layout)) {
        pixel = LayoutSource(layout, x, y);
        return true;
    }
    pixel = {x, y};
    return x >= 0 && x < Side && y >= 0 && y < Side;
}

int SymmetryImages(TilePixel pixel, TilePixel (&images)[8]) {
    const auto [list, count] = ImagesInForce();
    for (int i = 0; i < count; ++i) {
        const int x = list[i].flipX ? Flip(pixel.x) : pixel.x;
        const int y = list[i].flipY ? Flip(pixel.y) : pixel.y;
        images[i] = list[i].swap ? TilePixel{y, x} : TilePixel{x, y};
    }
    return count;
}

bool RepeatLayoutInForce(RepeatLayout& layout) {
    if (editor.repeatLayout < GridRepeat || editor.repeatLayout > MirrorRepeat)
        return false;
    layout = RepeatLayout(editor.repeatLayout - GridRepeat);
    return true;
}

int SymmetryImageCount() {
    return ImagesInForce().second;
}

namespace {
// The image of a plane run from (x, y) to the right: itself a run along a plane row, or a
// column when `vertical`, at `across` and from `along` on, going `step`. The image of the row
// below is the next one across, or the one before (`acrossStep`) when flipped upside down.
struct ImageRun {
    bool vertical;
    int across, along, step, acrossStep;
};

ImageRun ImageOfRun(int image, int x, int y) {
    const Image& chosen = ImagesInForce().first[image];
    int fromX = chosen.flipX ? Flip(x) : x, fromY = chosen.flipY ? Flip(y) : y;
    if (chosen.swap)
        std::swap(fromX, fromY);
    return {chosen.swap, chosen.swap ? fromX : fromY, chosen.swap ? fromY : fromX,
            chosen.flipX ? -1 : 1, chosen.flipY ? -1 : 1};
}
} // namespace

// Along the run the tile pixels go one by one towards an edge of the tile, and a piece
// ends there: past it the next copy begins (in mirror reflected, so the same edge pixel
// comes again and the piece after it goes back). Across it the same holds for the rows that
// follow: within one copy each lands one tile row (or column) further on.
int FoldPlaneRun(int image, int x, int y, int length, TileRun (&pieces)[MostRunPieces]) {
    const auto [vertical, across, along, step, acrossStep] = ImageOfRun(image, x, y);
    RepeatLayout layout;
    if (!RepeatLayoutInForce(layout)) {
        // The tile alone: the part of the run that lies on it.
        if (across < 0 || across >= Side)
            return 0;
        int first = 0, last = length - 1;
        if (step > 0) {
            first = std::max(first, -along);
            last = std::min(last, Side - 1 - along);
        } else {
            first = std::max(first, along - (Side - 1));
            last = std::min(last, along);
        }
        if (first > last)
            return 0;
        const int at = along + step * first;
        pieces[0] = {.x = vertical ? across : at,
                     .y = vertical ? at : across,
                     .vertical = vertical,
                     .step = step,
                     .offset = first,
                     .length = last - first + 1,
                     .across = acrossStep,
                     .rows = RoomFrom(across, acrossStep)};
        return 1;
    }
    // A run no longer than a tile crosses at most one edge. Which way its pieces go across
    // depends on its plane row (or column) alone, as mirror reflects every other row of
    // copies, and so is the same for all of them.
    const int acrossDirection = DirectionInCopy(layout, across, acrossStep);
    int count = 0;
    for (int offset = 0; offset < length && count < MostRunPieces; ++count) {
        const int planeAlong = along + step * offset;
        const TilePixel pixel = vertical ? LayoutSource(layout, across, planeAlong)
                                         : LayoutSource(layout, planeAlong, across);
        const int direction = DirectionInCopy(layout, planeAlong, step);
        const int start = vertical ? pixel.y : pixel.x, acrossAt = vertical ? pixel.x : pixel.y;
        const int taken = std::min(RoomFrom(start, direction), length - offset);
        pieces[count] = {.x = pixel.x,
                         .y = pixel.y,
                         .vertical = vertical,
                         .step = direction,
                         .offset = offset,
                         .length = taken,
                         .across = acrossDirection,
                         .rows = RoomFrom(acrossAt, acrossDirection)};
        offset += taken;
    }
    return count;
}

TileBand FoldPlaneBand(int image, int x, int y, int length, int rowsLeft) {
    TileBand band;
    band.count = FoldPlaneRun(image, x, y, length, band.pieces);
    band.rows = rowsLeft;
    for (int k = 0; k < band.count; ++k)
        band.rows = std::min(band.rows, band.pieces[k].rows);
    if (band.count == 0) {
        // Only without a repeat: off the tile the rows stay off it until the image's row
        // comes onto the tile, if it ever does.
        const ImageRun run = ImageOfRun(image, x, y);
        if (run.across < 0 && run.acrossStep > 0)
            band.rows = std::min(rowsLeft, -run.across);
        else if (run.across >= Side && run.acrossStep < 0)
            band.rows = std::min(rowsLeft, run.across - (Side - 1));
    }
    return band;
}
