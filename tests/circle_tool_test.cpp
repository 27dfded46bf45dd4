// The circle tool, driven through the keys, and its preview checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "circle_stepping.h"
#include "editor_harness.h"
#include "shape_tool_support.h"
#include "shapes/circle_tool.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"

namespace {

TileColours Filled(uint8_t colour) {
    TileColours tile;
    tile.fill(colour);
    return tile;
}

using Points = std::set<std::pair<int, int>>;

// The outline in tile coordinates, stepped through its whole eighth, not clipped.
Points SteppedOutline(int cx, int cy, int radius) {
    // The set drops repeats: with a = 0, or with a = b at the end of the eighth, several of the
    // eight mirrored pixels are the same one.
    Points points;
    StepCircleEighth(radius, [&](long a, long b) {
        for (int sx : {1, -1})
            for (int sy : {1, -1}) {
                // Only vertical offsets go through ScaledForCircle, so the figure is an ellipse in
                // tile pixels. At radius 10 the first step reaches 10 columns to each side but
                // (2130 + 128) / 256 = 8 rows up and down.
                points.insert({cx + sx * int(a), cy + sy * int(ScaledForCircle(b))});
                points.insert({cx + sx * int(b), cy + sy * int(ScaledForCircle(a))});
            }
    });
    return points;
}

// The tile with the outline's pixels inside it set to colour, and, when filled, every tile
// pixel reachable from the centre through left, right, upper and lower neighbours without
// crossing the outline.
TileColours ExpectedFigure(const TileColours& tile, int cx, int cy, int radius, bool filled,
                           uint8_t colour) {
    // The figure is kept as a mask apart from the tile's colours, one flag per pixel at 20 * y +
    // x. A tile pixel that already has the drawing colour therefore can't be taken for outline.
    // Outline pixels off the tile must be dropped before indexing, since x = 20 would land in
    // column 0 of the next row.
    std::vector<bool> figure(400, false);
    for (auto [x, y] : SteppedOutline(cx, cy, radius))
        if (x >= 0 && x < 20 && y >= 0 && y < 20)
            figure[size_t(20 * y + x)] = true;
    // The outline covers its own centre only at radius 0, and then there is nothing left to fill.
    // The centre has to lie on the tile, as it is used as an index without a check.
    if (filled && !figure[size_t(20 * cy + cx)]) {
        std::vector<std::pair<int, int>> open{{cx, cy}};
        figure[size_t(20 * cy + cx)] = true;
        while (!open.empty()) {
            auto [x, y] = open.back();
            open.pop_back();
            for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                if (nx >= 0 && nx < 20 && ny >= 0 && ny < 20 && !figure[size_t(20 * ny + nx)]) {
                    // Marking a pixel when it is pushed, not when it is popped, keeps it from
                    // being pushed again by another neighbour, so the loop ends after at most 400
                    // entries.
                    figure[size_t(20 * ny + nx)] = true;
                    open.push_back({nx, ny});
                }
        }
    }
    TileColours expected = tile;
    for (size_t k = 0; k < 400; ++k)
        if (figure[k])
            expected[k] = colour;
    return expected;
}

// Finds pixels by colour alone, so it gives the figure only where the rest of the tile has another
// colour. Index 187 becomes (7, 9).
Points PointsOf(const TileColours& tile, uint8_t colour) {
    Points points;
    for (int k = 0; k < 400; ++k)
        if (tile[size_t(k)] == colour)
            points.insert({k % 20, k / 20});
    return points;
}

// Sets the circle's fields in the editor directly instead of pressing keys, so that many centres
// and radii can be tried quickly. The tile stays all 0 underneath, which makes colour 6 stand out
// as the figure.
class CirclePreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartEditor();
        editor.currentColour = 6;
    }
    // Sets centre, radius and fill anew on each call, so one test can render many figures without
    // restarting the editor. The values are narrowed to int16_t, so a radius above 32767 can't be
    // passed.
    TileColours Render(int cx, int cy, int radius, int16_t fill) {
        editor.circleCentre = {int16_t(cx), int16_t(cy)};
        editor.circleRadius = int16_t(radius);
        editor.circleFill = fill;
        RenderCirclePreview();
        return PreviewContents();
    }
};
} // namespace

TEST_F(CirclePreviewTest, SmallRadiiGiveTheCentreOrItsFourNeighbours) {
    EXPECT_EQ(PointsOf(Render(7, 9, 0, Off), 6), (Points{{7, 9}}));
    EXPECT_EQ(PointsOf(Render(7, 9, 0, On), 6), (Points{{7, 9}}));
    // ScaledForCircle(1) is 341 / 256 = 1, so the upper and lower neighbours are not pulled in to
    // the centre.
    EXPECT_EQ(PointsOf(Render(7, 9, 1, Off), 6), (Points{{6, 9}, {8, 9}, {7, 8}, {7, 10}}));
    EXPECT_EQ(PointsOf(Render(7, 9, 1, On), 6), (Points{{6, 9}, {8, 9}, {7, 8}, {7, 10}, {7, 9}}));
}

TEST_F(CirclePreviewTest, RadiusTenAtTheMiddleSpansColumnsZeroToTwentyClipped) {
    const Points outline = SteppedOutline(10, 10, 10);
    Points column0, column20, inside;
    int left = 99, right = -1, top = 99, bottom = -1;
    for (auto [x, y] : outline) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        (x == 0 ? column0 : x == 20 ? column20 : inside).insert({x, y});
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 20);
    EXPECT_EQ(top, 2);
    // 8 rows either side of row 10, from the scaled radius, against 10 columns either side of
    // column 10.
    EXPECT_EQ(bottom, 18);
    // b stays 10 while a runs from 0 to 3, and those scale to 0, 1, 2 and 2, so the edge column is
    // five pixels tall.
    EXPECT_EQ(column0, (Points{{0, 8}, {0, 9}, {0, 10}, {0, 11}, {0, 12}}));
    EXPECT_EQ(column20, (Points{{20, 8}, {20, 9}, {20, 10}, {20, 11}, {20, 12}}));
    // Column 0 is on the tile and goes back in; column 20 is one past the last column and stays
    // out.
    inside.insert(column0.begin(), column0.end());
    EXPECT_EQ(PointsOf(Render(10, 10, 10, Off), 6), inside);
}

// Centres all over the tile, radii from 0 past the point where the outline leaves it.
TEST_F(CirclePreviewTest, OutlinesAndFillsCoverTheSteppedFigureInsideTheTile) {
    for (int radius = 0; radius <= 32; ++radius)
        for (auto [cx, cy] : {std::pair{10, 10}, {0, 0}, {19, 19}, {3, 16}, {18, 2}, {9, 0}})
            for (int16_t fill : {Off, On})
                ASSERT_EQ(Render(cx, cy, radius, fill),
                          ExpectedFigure(Filled(0), cx, cy, radius, fill, 6))
                    << "centre (" << cx << ", " << cy << ") radius " << radius
                    << (fill ? " filled" : "");
    // None of the renders above may write to the tile itself, only to its preview.
    EXPECT_EQ(TileContents(), Filled(0));
}

// The farthest a tile pixel can be from the centre is corner to corner, 19 columns and 19 rows. A
// step of 23 scales to 19 rows, and the root of 19² + 23² is about 29.8, so radius 31 passes
// outside from every centre.
TEST_F(CirclePreviewTest, FromRadius31TheOutlineMissesTheTileAndTheFillCoversIt) {
    std::vector<int> radii;
    for (int radius = 31; radius <= 80; ++radius)
        radii.push_back(radius);
    radii.insert(radii.end(), {100, 1000, 4096, 23170, 30000, 32767});
    for (int radius : radii)
        for (int k = 0; k < 400; ++k) {
            ASSERT_EQ(Render(k % 20, k / 20, radius, Off), Filled(0))
                << "radius " << radius << " centre " << k % 20 << ", " << k / 20;
            // The fill has to cover the tile even though no outline pixel lies on it to bound the
            // fill.
            ASSERT_EQ(Render(k % 20, k / 20, radius, On), Filled(6))
                << "radius " << radius << " centre " << k % 20 << ", " << k / 20;
        }
}

TEST_F(CirclePreviewTest, TheFillLeavesTheFrameAroundThePreviewAsItWas) {
    // This figure is cut at the left, 2 - 8 < 0, and at the bottom, 17 + 7 > 19, so an unclipped
    // fill would run into the frame.
    Render(2, 17, 8, On);
    // The frame is a square 22 pixels wide, leaving columns 124 to 143 and rows 22 to 41 for the
    // 20 by 20 preview.
    for (int x = 123; x <= 144; ++x) {
        ASSERT_EQ(ScreenPixel(x, 21), 19) << x;
        ASSERT_EQ(ScreenPixel(x, 42), 19) << x;
    }
    for (int y = 21; y <= 42; ++y) {
        ASSERT_EQ(ScreenPixel(123, y), 19) << y;
        ASSERT_EQ(ScreenPixel(144, y), 19) << y;
    }
    const TileColours shown = PreviewContents();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(ZoomCellIs(x, y, shown[size_t(20 * y + x)])) << x << ", " << y;
}

TEST(CircleTool, RetAtOnceSetsOnlyThePixelUnderTheCursor) {
    // Without a + the radius is still 0, so outline and fill must both give the single centre
    // pixel. The four m keys step the colour from 0 to 4.
    for (const char* fill : {"", "f"}) {
        RunKeysOnTile(Filled(3), std::string("mmmme") + CursorTo(7, 12) + "b" + fill + "<Enter>");
        TileColours expected = Filled(3);
        expected[20 * 12 + 7] = 4;
        EXPECT_EQ(TileContents(), expected) << "fill " << fill;
        EXPECT_EQ(editor.panelKind, PicturePanel);
    }
}

TEST(CircleTool, RetAppliesTheFigureAndEscRestoresTheTile) {
    TileColours tile;
    // 37 is odd, so any 256 pixels in a row have different values, and a pixel misplaced or not
    // restored shows up.
    for (size_t k = 0; k < tile.size(); ++k)
        tile[k] = uint8_t(k * 37 % 256);
    const std::string figure = "mme" + CursorTo(4, 15) + "bf" + Repeat("+", 7);
    const TileColours expected = ExpectedFigure(tile, 4, 15, 7, true, 2);

    RunKeysOnTile(tile, figure);
    // Until Enter the figure exists in the preview only; the tile is still the old one.
    EXPECT_EQ(PreviewContents(), expected);
    EXPECT_EQ(TileContents(), tile);

    RunKeysOnTile(tile, figure + "<Enter>");
    EXPECT_EQ(TileContents(), expected);

    RunKeysOnTile(tile, figure + "<Esc>");
    EXPECT_EQ(TileContents(), tile);
    EXPECT_EQ(PreviewContents(), tile);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(ZoomCellIs(x, y, tile[size_t(20 * y + x)])) << x << ", " << y;
}

// Draws with 0 and 255 as well as 1, over tiles of 0 and 255, so neither end value may be treated
// as "no pixel". From 0, the n key wraps to 255.
TEST(CircleTool, TilePixelsOfTheBackgroundColourSurvive) {
    struct Case {
        const char* colourKeys;
        uint8_t colour;
        uint8_t tileColour;
    } cases[] = {{"", 0, 255}, {"m", 1, 0}, {"n", 255, 0}};
    for (const Case& c : cases)
        for (const char* fill : {"", "f"}) {
            const std::string keys =
                std::string(c.colourKeys) + "e" + CursorTo(12, 6) + "b" + fill + "+++++<Enter>";
            RunKeysOnTile(Filled(c.tileColour), keys);
            EXPECT_EQ(TileContents(),
                      ExpectedFigure(Filled(c.tileColour), 12, 6, 5, *fill, c.colour))
                << "colour " << int(c.colour) << (*fill ? " filled" : "");
        }
}

// The radius stops at 0 instead of going negative: b+--+ runs 1, 0, 0, 1. Entering the tool again
// starts from 0, whether it was left by Esc or Enter.
TEST(CircleTool, RadiusKeys) {
    struct Case {
        const char* keys;
        int16_t radius;
    } cases[] = {{"b", 0},     {"b+++", 3},       {"b+++-", 2},      {"b-", 0},
                 {"b+--+", 1}, {"b+++<Esc>b", 0}, {"b++<Enter>b", 0}};
    for (const Case& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(editor.circleRadius, c.radius) << c.keys;
    }
}

TEST(CircleTool, PlusStopsAt32767) {
    RunKeys("b" + Repeat("+", 32768));
    EXPECT_EQ(editor.circleRadius, 32767);
    // The surplus + is dropped, not remembered, so a single - already takes the radius to 32766.
    RunKeys("b" + Repeat("+", 32768) + "-");
    EXPECT_EQ(editor.circleRadius, 32766);
}

TEST(CircleTool, FillKeyAndItsMarkOutliveTheTool) {
    struct Case {
        const char* keys;
        int16_t fill;
    } cases[] = {{"b", Off}, {"bf", On},       {"bff", Off},
                 {"bF", On}, {"bf<Esc>b", On}, {"bf<Enter>bf<Enter>b", Off}};
    // The last case turns the fill on, leaves, turns it off on the second visit and finds it still
    // off on the third.
    for (const Case& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(editor.circleFill, c.fill) << c.keys;
        EXPECT_EQ(TextAt(5, 28, 8), std::string(c.fill ? "[X] " : "[ ] ") + "Fill") << c.keys;
        EXPECT_EQ(TextColourAt(5, 29), c.fill ? 15 : -1) << c.keys;
    }
}

TEST(CircleTool, EntryCoversTheToolAndShapeListsWithItsLabels) {
    RunKeys("db");
    EXPECT_EQ(TextAt(3, 28, 7), "Circle:");
    // The trailing spaces are part of the check: they show that longer labels drawn there before
    // are wiped.
    EXPECT_EQ(TextAt(5, 28, 11), "[ ] Fill   ");
    EXPECT_EQ(TextAt(6, 28, 11), "+Larger    ");
    EXPECT_EQ(TextAt(7, 28, 11), "-Smaller   ");
    EXPECT_EQ(TextAt(9, 29, 9), "RET Apply");
    EXPECT_EQ(TextAt(10, 29, 10), "ESC Cancel");
    EXPECT_EQ(TextColourAt(5, 32), 9); // "F"
    EXPECT_EQ(TextColourAt(5, 33), 15);
    EXPECT_EQ(TextColourAt(6, 28), 9); // "+"
    EXPECT_EQ(TextColourAt(6, 29), 15);
    EXPECT_EQ(TextColourAt(7, 28), 9); // "-"
    EXPECT_EQ(TextColourAt(10, 29), 9);
    EXPECT_EQ(TextColourAt(10, 33), 15);
}

TEST(CircleTool, TheCentreFollowsTheCursorInEditModeOnly) {
    RunKeys("e" + CursorTo(3, 3) + "b<Right><Down><Down>");
    EXPECT_EQ(editor.circleCentre.x, 4);
    EXPECT_EQ(editor.circleCentre.y, 5);

    // Tab leaves edit mode, so the arrows move the palette position to column 2, row 1, while
    // centre and cursor stay at (3, 3). The drawing colour also stays 1, which the last check
    // relies on.
    RunKeys("me" + CursorTo(3, 3) + "<Tab>b+<Right><Right><Down>");
    EXPECT_EQ(editor.paletteCol, 2);
    EXPECT_EQ(editor.paletteRow, 1);
    EXPECT_EQ(editor.circleCentre.x, 3);
    EXPECT_EQ(editor.circleCentre.y, 3);
    EXPECT_EQ(editor.cursor.x, 3);
    EXPECT_EQ(editor.cursor.y, 3);
    EXPECT_EQ(PointsOf(PreviewContents(), 1), (Points{{2, 3}, {4, 3}, {3, 2}, {3, 4}}));
}

// In edit mode i turns colour c into 255 - c, so 5 gives 250 and 0 gives 255; outside it the
// colour stays. In bmxnm the n answers the quit prompt and doesn't step the colour, so the
// following m gives 2.
TEST(CircleTool, ColourKeysAndTheQuitPromptActInsideTheTool) {
    struct Case {
        const char* keys;
        int16_t colour;
    } cases[] = {{"bmm", 2},   {"bn", 255}, {"bmmmmemi", 250}, {"bI", 0},
                 {"bei", 255}, {"bmx", 1},  {"bmxnm", 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(RunKeys(c.keys), RunOutcome::Idle) << c.keys;
        EXPECT_EQ(editor.currentColour, c.colour) << c.keys;
        EXPECT_EQ(editor.panelKind, CirclePanel) << c.keys;
    }
    EXPECT_EQ(RunKeys("bxY"), RunOutcome::Ended);
}

TEST(CircleTool, AfterTheToolTheMainScreenComesBack) {
    RunKeys("reb+<Enter>");
    EXPECT_EQ(TextAt(6, 28, 11), "[X] Replace");
    EXPECT_EQ(TextAt(7, 28, 8), "[ ] Draw");
    EXPECT_EQ(TextAt(3, 28, 7), "Tools: ");
    EXPECT_EQ(TextAt(9, 29, 9), "A Line   ");
    EXPECT_EQ(TextAt(17, 2, 8), "Picture:");
    EXPECT_EQ(TextAt(10, 17, 1), "X");

    // The mode change made by Tab inside the tool is kept after Esc, and the mark moves with it.
    RunKeys("b<Tab><Esc>");
    EXPECT_EQ(editor.mode, EditMode);
    EXPECT_EQ(TextAt(17, 2, 8), "Picture:");
    EXPECT_EQ(TextAt(9, 17, 1), " ");
    EXPECT_EQ(TextAt(10, 17, 1), "X");
}

TEST(CircleTool, ModeKeysInsideTheToolShowItsPanel) {
    RunKeys("b<Tab>");
    // The padded title is as long as "Picture:", so no letter of that title may remain.
    EXPECT_EQ(TextAt(17, 2, 8), "Circle: ");
    RunKeys("eb");
    EXPECT_EQ(TextAt(17, 2, 8), "Circle: ");
    RunKeys("ebc");
    EXPECT_EQ(TextAt(17, 2, 8), "Palette:");
}
