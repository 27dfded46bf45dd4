#pragma once
// The endless images a tile repeats into: which tile pixel stands at image pixel (X, Y).
// Shared by the converter's sheets and the hosts' tessellation views.
#include <array>
#include <string_view>

enum class RepeatLayout { Grid, Brick, HalfDrop, Mirror };
constexpr int RepeatLayoutCount = 4;

constexpr std::array<std::string_view, RepeatLayoutCount> RepeatLayoutNames{"grid", "brick",
                                                                            "half-drop", "mirror"};

constexpr std::string_view RepeatLayoutName(RepeatLayout layout) {
    return RepeatLayoutNames[size_t(layout)];
}

// The layout of that name, if there is one.
constexpr bool RepeatLayoutFromName(std::string_view name, RepeatLayout& layout) {
    for (int i = 0; i < RepeatLayoutCount; ++i)
        if (RepeatLayoutNames[size_t(i)] == name) {
            layout = RepeatLayout(i);
            return true;
        }
    return false;
}

struct TilePixel {
    int x, y;
};

namespace repeat_detail {
constexpr int TileSide = 20;
constexpr int HalfTile = 10;
// Floor division and the matching non-negative remainder, for any sign.
constexpr int FloorDiv(int v, int d) {
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}
constexpr int FloorMod(int v, int d) {
    return v - FloorDiv(v, d) * d;
}
constexpr int Mirrored(int v) {
    const int inCopy = FloorMod(v, TileSide);
    return FloorDiv(v, TileSide) % 2 == 0 ? inCopy : TileSide - 1 - inCopy;
}
} // namespace repeat_detail

// grid: t(X mod 20, Y mod 20); brick: rows of copies offset by half a tile; half-drop:
// columns offset by half a tile; mirror: every other copy mirrored in each direction.
constexpr TilePixel LayoutSource(RepeatLayout layout, int X, int Y) {
    // Spelled out rather than a using-directive: a header that names its own TileSide may
    // come before this one.
    using repeat_detail::FloorDiv;
    using repeat_detail::FloorMod;
    constexpr int side = repeat_detail::TileSide, half = repeat_detail::HalfTile;
    switch (layout) {
    case RepeatLayout::Brick:
        return {FloorMod(X - half * FloorDiv(Y, side), side), FloorMod(Y, side)};
    case RepeatLayout::HalfDrop:
        return {FloorMod(X, side), FloorMod(Y - half * FloorDiv(X, side), side)};
    case RepeatLayout::Mirror:
        return {repeat_detail::Mirrored(X), repeat_detail::Mirrored(Y)};
    case RepeatLayout::Grid:
        break;
    }
    return {FloorMod(X, side), FloorMod(Y, side)};
}
