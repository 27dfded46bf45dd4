// The shape tools' figures drawn through the repeat and the symmetry, checked pixel by
// pixel against the same figures worked out on a plane bitmap and folded by the layouts'
// formulas.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "plane_oracle.h"
#include "shape_tool_support.h"
#include "shapes/circle_tool.h"
#include "shapes/line_tool.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"

namespace {

constexpr uint8_t Colour = 6;

std::string RepeatTestName(int16_t repeat) {
    static const char* const names[] = {"NoRepeat", "Grid", "Brick", "HalfDrop", "Mirror"};
    return names[repeat];
}

std::string SymmetryTestName(int16_t symmetry) {
    static const char* const names[] = {"NoSymmetry", "LeftRight", "TopBottom", "FourWay",
                                        "EightWay"};
    return names[symmetry];
}

// The tile pixels the preview shows in the figure's colour, on a tile all 0.
PlanePoints PreviewFigure() {
    PlanePoints shown;
    const TileColours preview = PreviewContents();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (preview[size_t(20 * y + x)] == Colour)
                shown.insert({x, y});
    return shown;
}

PlanePoints WholeTile() {
    PlanePoints all;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            all.insert({x, y});
    return all;
}

// The editor as the tools leave it before a preview: settings, colour, a blank tile.
class FigureRendering {
  protected:
    void Start(int16_t repeat, int16_t symmetry) {
        StartEditor();
        editor.currentColour = Colour;
        editor.repeatLayout = repeat;
        editor.symmetry = symmetry;
    }

    PlanePoints RenderLine(PlanePoint from, PlanePoint to, int16_t box, int16_t fill) {
        editor.lineStart = {int16_t(from.x), int16_t(from.y)};
        editor.lineEnd = {int16_t(to.x), int16_t(to.y)};
        editor.boxOption = box;
        editor.fillOption = fill;
        RenderLinePreview();
        return PreviewFigure();
    }

    PlanePoints RenderCircle(PlanePoint centre, int radius, bool filled) {
        editor.circleCentre = {int16_t(centre.x), int16_t(centre.y)};
        editor.circleRadius = int16_t(radius);
        editor.circleFill = filled ? On : Off;
        RenderCirclePreview();
        return PreviewFigure();
    }
};

// Endpoints at the corners, the middles of the edges and the middle of the tile, and the
// other end moved in every direction by a step, by less than a tile and by more, as far as
// the endpoints may go: every edge and corner is crossed, either way.
std::vector<std::pair<PlanePoint, PlanePoint>> LinesAcrossTheEdges() {
    const PlanePoint starts[] = {{0, 0},  {19, 0},  {0, 19},  {19, 19}, {10, 0},
                                 {0, 10}, {19, 10}, {10, 19}, {9, 9},   {18, 5}};
    const int moves[] = {-25, -8, -1, 0, 1, 8, 25};
    std::vector<std::pair<PlanePoint, PlanePoint>> lines;
    for (const PlanePoint start : starts)
        for (const int dx : moves)
            for (const int dy : moves) {
                const PlanePoint end{start.x + dx, start.y + dy};
                if (end.x >= -20 && end.x <= 39 && end.y >= -20 && end.y <= 39)
                    lines.push_back({start, end});
            }
    return lines;
}

class ThroughTheRepeat : public FigureRendering, public ::testing::TestWithParam<int16_t> {
  protected:
    void SetUp() override { Start(GetParam(), NoSymmetry); }
    int16_t repeat() const { return GetParam(); }
};

TEST_P(ThroughTheRepeat, LinesInEveryDirectionCrossingEveryEdgeAndCorner) {
    for (const auto& [from, to] : LinesAcrossTheEdges()) {
        ASSERT_EQ(RenderLine(from, to, Off, Off),
                  Folded(repeat(), NoSymmetry, LinePoints(from, to)))
            << "(" << from.x << ", " << from.y << ")-(" << to.x << ", " << to.y << ")";
        ASSERT_EQ(RenderLine(to, from, Off, Off),
                  Folded(repeat(), NoSymmetry, LinePoints(from, to)))
            << "the other way round";
    }
    EXPECT_EQ(TileContents(), TileColours{}) << "a preview never touches the Tile";
}

TEST_P(ThroughTheRepeat, BoxesAndFilledBoxesCrossingEveryEdgeAndCorner) {
    for (const auto& [from, to] : LinesAcrossTheEdges()) {
        ASSERT_EQ(RenderLine(from, to, On, Off),
                  Folded(repeat(), NoSymmetry, BoxPoints(from, to, false)))
            << "box (" << from.x << ", " << from.y << ")-(" << to.x << ", " << to.y << ")";
        ASSERT_EQ(RenderLine(from, to, On, On),
                  Folded(repeat(), NoSymmetry, BoxPoints(from, to, true)))
            << "filled box (" << from.x << ", " << from.y << ")-(" << to.x << ", " << to.y << ")";
    }
}

// Near each corner and in the middle; from radius 20 a figure reaches past the copies beside
// the tile, from 45 past those beyond them too.
TEST_P(ThroughTheRepeat, CirclesAndFilledCirclesNearTheCorners) {
    const PlanePoint centres[] = {{0, 0}, {19, 0}, {0, 19}, {19, 19}, {1, 18}, {10, 10}, {5, 14}};
    const int radii[] = {0, 1, 2, 3, 5, 9, 10, 14, 20, 29, 31, 45, 64};
    for (const PlanePoint centre : centres)
        for (const int radius : radii) {
            SCOPED_TRACE(testing::Message()
                         << "centre (" << centre.x << ", " << centre.y << "), radius " << radius);
            ASSERT_EQ(RenderCircle(centre, radius, false),
                      Folded(repeat(), NoSymmetry, CircleOutlinePoints(centre, radius)));
            const PlanePoints filled = FilledCirclePoints(centre, radius);
            ASSERT_FALSE(filled.empty());
            ASSERT_EQ(RenderCircle(centre, radius, true), Folded(repeat(), NoSymmetry, filled));
        }
}

TEST_P(ThroughTheRepeat, EveryRadiusUpTo70) {
    const PlanePoint centre{3, 16};
    for (int radius = 0; radius <= 70; ++radius) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        ASSERT_EQ(RenderCircle(centre, radius, false),
                  Folded(repeat(), NoSymmetry, CircleOutlinePoints(centre, radius)));
        ASSERT_EQ(RenderCircle(centre, radius, true),
                  Folded(repeat(), NoSymmetry, FilledCirclePoints(centre, radius)));
    }
}

// Radii far past anything a bitmap could hold: the outline stepped through its whole eighth,
// and a filled circle that holds the tile's own copy, so every tile pixel.
TEST_P(ThroughTheRepeat, HugeCircles) {
    for (const int radius : {30000, 32767}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        const PlanePoint centre{7, 12};
        EXPECT_EQ(RenderCircle(centre, radius, true), WholeTile());
        EXPECT_EQ(RenderCircle(centre, radius, false),
                  Folded(repeat(), NoSymmetry, CircleOutlinePoints(centre, radius)));
    }
}

INSTANTIATE_TEST_SUITE_P(EachLayout, ThroughTheRepeat,
                         ::testing::Values(GridRepeat, BrickRepeat, HalfDropRepeat, MirrorRepeat),
                         [](const auto& info) { return RepeatTestName(info.param); });

// Every symmetry with every repeat, none included: the figure, its images, then the fold or
// (with no repeat) the tile's edges.
struct SettingPair {
    int16_t repeat, symmetry;
};

void PrintTo(const SettingPair& pair, std::ostream* out) {
    *out << RepeatTestName(pair.repeat) << " with " << SymmetryTestName(pair.symmetry);
}

class WithSymmetry : public FigureRendering, public ::testing::TestWithParam<SettingPair> {
  protected:
    void SetUp() override { Start(GetParam().repeat, GetParam().symmetry); }
    PlanePoints Expected(const PlanePoints& figure) const {
        return Folded(GetParam().repeat, GetParam().symmetry, figure);
    }
};

TEST_P(WithSymmetry, ShapesPaintTheirImages) {
    // With no repeat the endpoints stay on the tile.
    const bool wraps = GetParam().repeat != NoRepeat;
    const PlanePoint from{3, 2}, to{wraps ? 27 : 17, 9}, corner{wraps ? -4 : 0, wraps ? 23 : 19};
    EXPECT_EQ(RenderLine(from, to, Off, Off), Expected(LinePoints(from, to))) << "line";
    EXPECT_EQ(RenderLine(from, corner, Off, Off), Expected(LinePoints(from, corner))) << "steep";
    EXPECT_EQ(RenderLine(from, to, On, Off), Expected(BoxPoints(from, to, false))) << "box";
    EXPECT_EQ(RenderLine(corner, from, On, On), Expected(BoxPoints(corner, from, true)))
        << "filled box";
    for (const int radius : {0, 4, 7, 26}) {
        EXPECT_EQ(RenderCircle({2, 3}, radius, false),
                  Expected(CircleOutlinePoints({2, 3}, radius)))
            << "circle, radius " << radius;
        EXPECT_EQ(RenderCircle({17, 15}, radius, true),
                  Expected(FilledCirclePoints({17, 15}, radius)))
            << "filled circle, radius " << radius;
    }
}

std::vector<SettingPair> EverySettingPair() {
    std::vector<SettingPair> pairs;
    for (int16_t repeat = NoRepeat; repeat <= MirrorRepeat; ++repeat)
        for (int16_t symmetry = LeftRightSymmetry; symmetry <= EightWaySymmetry; ++symmetry)
            pairs.push_back({repeat, symmetry});
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(EachPair, WithSymmetry, ::testing::ValuesIn(EverySettingPair()),
                         [](const auto& info) {
                             return RepeatTestName(info.param.repeat) + "_" +
                                    SymmetryTestName(info.param.symmetry);
                         });

// Through the keys on a tile of its own: the figure shows over the tile in both views,
// tile pixels of the background colour beside it survive, RET writes what the preview
// showed and Esc leaves the tile as it was.
TEST(ThroughTheRepeatByKeys, RetWritesWhatThePreviewShowsAndEscLeavesTheTile) {
    TileColours tile;
    for (size_t k = 0; k < tile.size(); ++k)
        tile[k] = k % 3 == 0 ? 255 : uint8_t(k % 97);
    struct Case {
        const char* what;
        std::string keys;
    };
    // Colour 0 is drawn on 255: the tile's own 255s beside the figure must stay.
    const Case cases[] = {
        {"filled box over the corner, brick",
         "ttk" + CursorTo(16, 17) + "af" + Repeat("<Right>", 7) + Repeat("<Down>", 5)},
        {"line to the far copy, half-drop",
         "tttK" + CursorTo(2, 2) + "a" + Repeat("<Left>", 21) + Repeat("<Up>", 9)},
        {"filled circle, mirror", "ttttkk" + CursorTo(18, 1) + "bf" + Repeat("+", 12)},
        {"circle, no repeat, eight-way", "kkkk" + CursorTo(4, 1) + "b" + Repeat("+", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunKeysOnTile(tile, "e" + c.keys);
        ASSERT_NE(editor.panelKind, PicturePanel) << "the tool runs";
        const TileColours shown = PreviewContents();
        EXPECT_NE(shown, tile);
        EXPECT_EQ(TileContents(), tile);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const uint8_t before = tile[size_t(20 * y + x)], now = shown[size_t(20 * y + x)];
                ASSERT_TRUE(now == before || now == 0) << x << ", " << y;
                ASSERT_TRUE(ZoomCellIs(x, y, now)) << x << ", " << y;
            }
        RunKeysOnTile(tile, "e" + c.keys + "<Enter>");
        EXPECT_EQ(TileContents(), shown);
        EXPECT_EQ(PreviewContents(), shown);
        RunKeysOnTile(tile, "e" + c.keys + "<Esc>");
        EXPECT_EQ(TileContents(), tile);
        EXPECT_EQ(PreviewContents(), tile);
    }
}

} // namespace
