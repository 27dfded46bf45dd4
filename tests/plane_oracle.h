#pragma once
// Drawing through the repeat worked out the long way, to check the editor against: the
// figure's pixels on a plane without edges, then their mirror images, then each one looked
// up in the layout's formula written out plainly.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "circle_stepping.h"
#include "repeat_formulas.h"
#include "shell/editor_state.h"

struct PlanePoint {
    int x, y;
    auto operator<=>(const PlanePoint&) const = default;
};
using PlanePoints = std::set<PlanePoint>;

// The tile pixel that plane pixel (x, y) shows for a repeat setting, or none for a pixel off
// the tile while there is no repeat.
inline std::optional<PlanePoint> TileUnder(int16_t repeat, int x, int y) {
    if (repeat == NoRepeat) {
        if (x < 0 || x > 19 || y < 0 || y > 19)
            return std::nullopt;
        return PlanePoint{x, y};
    }
    // The formulas count from 0 on; a whole number of every layout's period (40 pixels)
    // moves any pixel the editor can reach there without changing what it shows.
    constexpr int Periods = 40 * 1000;
    const FormulaPixel pixel = LayoutFormula(RepeatLayout(repeat - 1), x + Periods, y + Periods);
    return PlanePoint{pixel.x, pixel.y};
}

// The pixel and its mirror images: across the tile's middle column, its middle row, both,
// and for eight-way each of those with x and y swapped.
inline std::vector<PlanePoint> WithMirrorImages(int16_t symmetry, PlanePoint p) {
    std::vector<PlanePoint> images{p};
    const bool leftRight = symmetry == LeftRightSymmetry || symmetry == FourWaySymmetry ||
                           symmetry == EightWaySymmetry;
    const bool topBottom = symmetry == TopBottomSymmetry || symmetry == FourWaySymmetry ||
                           symmetry == EightWaySymmetry;
    if (leftRight)
        images.push_back({19 - p.x, p.y});
    if (topBottom)
        images.push_back({p.x, 19 - p.y});
    if (leftRight && topBottom)
        images.push_back({19 - p.x, 19 - p.y});
    if (symmetry == EightWaySymmetry) {
        const size_t unswapped = images.size();
        for (size_t i = 0; i < unswapped; ++i)
            images.push_back({images[i].y, images[i].x});
    }
    return images;
}

// The tile pixels a figure on the plane paints.
inline PlanePoints Folded(int16_t repeat, int16_t symmetry, const PlanePoints& figure) {
    PlanePoints tile;
    for (const PlanePoint& p : figure)
        for (const PlanePoint& image : WithMirrorImages(symmetry, p))
            if (const auto pixel = TileUnder(repeat, image.x, image.y))
                tile.insert(*pixel);
    return tile;
}

// The plain line's pixels in closed form: the minor coordinate moves on once the exact line
// is a quarter of the way past a pixel.
inline PlanePoints LinePoints(PlanePoint from, PlanePoint to) {
    if (from.x > to.x)
        std::swap(from, to);
    const int dx = to.x - from.x, ady = std::abs(to.y - from.y), s = to.y >= from.y ? 1 : -1;
    PlanePoints points;
    if (ady < dx)
        for (int k = 0; k <= dx; ++k)
            points.insert({from.x + k, from.y + s * ((4 * ady * k + 3 * dx) / (4 * dx))});
    else if (dx == 0)
        for (int k = 0; k <= ady; ++k)
            points.insert({from.x, from.y + s * k});
    else
        for (int k = 0; k <= ady; ++k)
            points.insert({from.x + (4 * dx * k + 3 * ady) / (4 * ady), from.y + s * k});
    return points;
}

inline PlanePoints BoxPoints(PlanePoint a, PlanePoint b, bool filled) {
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    PlanePoints points;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (filled || x == left || x == right || y == top || y == bottom)
                points.insert({x, y});
    return points;
}

inline PlanePoints CircleOutlinePoints(PlanePoint centre, int radius) {
    PlanePoints points;
    StepCircleEighth(radius, [&](long a, long b) {
        const int ai = int(a), bi = int(b);
        const int as = int(ScaledForCircle(a)), bs = int(ScaledForCircle(b));
        for (const int sx : {1, -1})
            for (const int sy : {1, -1}) {
                points.insert({centre.x + sx * ai, centre.y + sy * bs});
                points.insert({centre.x + sx * bi, centre.y + sy * as});
            }
    });
    return points;
}

// The outline and every plane pixel reachable from the centre through left, right, upper
// and lower neighbours without crossing it, found on a bitmap with room around the figure.
inline PlanePoints FilledCirclePoints(PlanePoint centre, int radius) {
    const PlanePoints outline = CircleOutlinePoints(centre, radius);
    const int reach = radius + 2;
    const int side = 2 * reach + 1;
    std::vector<char> inside(size_t(side) * size_t(side), 0);
    auto at = [&](int x, int y) -> char& {
        return inside[size_t(y - centre.y + reach) * size_t(side) + size_t(x - centre.x + reach)];
    };
    for (const PlanePoint& p : outline)
        at(p.x, p.y) = 1;
    PlanePoints points = outline;
    if (at(centre.x, centre.y))
        return points;
    std::vector<PlanePoint> open{centre};
    at(centre.x, centre.y) = 1;
    while (!open.empty()) {
        const PlanePoint p = open.back();
        open.pop_back();
        points.insert(p);
        for (const PlanePoint next :
             {PlanePoint{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}}) {
            if (std::abs(next.x - centre.x) >= reach || std::abs(next.y - centre.y) >= reach)
                return {}; // the fill got out: no outline closes it
            if (!at(next.x, next.y)) {
                at(next.x, next.y) = 1;
                open.push_back(next);
            }
        }
    }
    return points;
}

inline std::string Describe(const PlanePoints& points) {
    std::string text;
    for (const PlanePoint& p : points)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}
