// The pixel tools and tile inversion keep the Tile and both of its views in step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/pixel_tools.h"
#include "tile/zoom_view.h"
#include "view_checks.h"

namespace {
using TileImage = std::function<int(int x, int y)>;

// Every pixel of the Tile, the PreviewArea and the ZoomGrid shows `image`.
::testing::AssertionResult TileAndViewsShow(const TileImage& image) {
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int want = image(x, y);
            if (TileByte(editor.Tile, x, y) != want)
                return ::testing::AssertionFailure()
                       << "tile pixel (" << x << ", " << y << ") is "
                       << int(TileByte(editor.Tile, x, y)) << ", not " << want;
            if (auto shown = TilePixelShows(x, y, want); !shown)
                return shown;
        }
    return ::testing::AssertionSuccess();
}

// Starts the editor in EditMode, then gives the Tile and its views `image`.
void StartWithTile(const TileImage& image) {
    RunKeys("e");
    for (int16_t y = 0; y < 20; ++y)
        for (int16_t x = 0; x < 20; ++x)
            SetBlockPixel(editor.Tile, x, y, int16_t(image(x, y)));
    RestorePreview();
}

// Space with the given tool at the cursor, as the main loop hands it over.
void PressSpace(int16_t tool, GridPoint at, int16_t colour) {
    editor.pixelTool = tool;
    editor.cursor = at;
    editor.currentColour = colour;
    editor.lastKey = " ";
    HandleEditKeys();
}

const TileImage blank = [](int, int) { return 0; };
} // namespace

TEST(DrawTool, SetsOnePixelInAllThreePlaces) {
    RunKeys(Repeat("m", 7) + "e<Space>");
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(editor.Tile)[4], 7);
    EXPECT_TRUE(TileAndViewsShow([](int x, int y) { return x == 0 && y == 0 ? 7 : 0; }));
    EXPECT_EQ(TextAt(7, 17, 11), "0, 0, 7    ");
    EXPECT_TRUE(GridLinesShowCursorAt(0, 0));

    RunKeys("e<Right><Down><Down>nnW<Space>");
    EXPECT_TRUE(TileAndViewsShow([](int x, int y) { return x == 1 && y == 2 ? 254 : 0; }));
    EXPECT_EQ(TextAt(7, 17, 11), "1, 2, 254  ");
}

TEST(ReplaceTool, RecoloursEveryPixelOfTheColourUnderTheCursor) {
    const auto twoAreas = [](int x, int y) {
        if (x <= 2 && y <= 2)
            return 3;
        if (x >= 15 && y >= 10)
            return 3;
        return x == 10 ? 1 : 0;
    };
    const struct {
        const char* name;
        TileImage before;
        GridPoint cursor;
        int16_t colour;
        TileImage after;
    } cases[] = {
        {"fresh tile", blank, {7, 7}, 5, [](int, int) { return 5; }},
        {"lone pixel",
         [](int x, int y) { return x == 4 && y == 4 ? 9 : 0; },
         {4, 4},
         2,
         [](int x, int y) { return x == 4 && y == 4 ? 2 : 0; }},
        {"two separate areas",
         twoAreas,
         {1, 1},
         8,
         [&](int x, int y) { return twoAreas(x, y) == 3 ? 8 : twoAreas(x, y); }},
        {"background around them",
         twoAreas,
         {5, 5},
         3,
         [&](int x, int y) { return twoAreas(x, y) == 0 ? 3 : twoAreas(x, y); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithTile(c.before);
        PressSpace(Replace, c.cursor, c.colour);
        EXPECT_TRUE(TileAndViewsShow(c.after));
        EXPECT_EQ(TextAt(7, 17, 11), std::to_string(c.cursor.x) + ", " +
                                         std::to_string(c.cursor.y) + ", " +
                                         std::to_string(c.colour) + "    ");
    }
}

TEST(ReplaceTool, SameColourChangesNothingVisible) {
    StartWithTile([](int x, int y) { return (x + y) % 3 == 0 ? 3 : 0; });
    editor.cursor = {3, 0};
    ShowCursorInfo();
    const std::vector<uint8_t> before = ScreenSnapshot();
    PressSpace(Replace, {3, 0}, 3);
    EXPECT_EQ(ScreenSnapshot(), before);
}

TEST(ReplaceTool, EndToEnd) {
    RunKeys(Repeat("m", 5) + "er<Space>");
    EXPECT_TRUE(TileAndViewsShow([](int, int) { return 5; }));
    EXPECT_EQ(TextAt(7, 17, 11), "0, 0, 5    ");
}

TEST(DropperTool, TakesTheColourTheViewShows) {
    // 56 steps down from 0 give 200; draw it at (2, 1), step on to 201, then pick it up.
    RunKeys(Repeat("n", 56) + "e<Right><Right><Down><Space>md<Space>");
    EXPECT_EQ(editor.currentColour, 200);
    EXPECT_EQ(ScreenPixel(192, 165), 200);
    EXPECT_EQ(ScreenPixel(211, 188), 200);
    EXPECT_EQ(TextAt(20, 24, 16), ColourReadoutFor(200));
    EXPECT_TRUE(TileAndViewsShow([](int x, int y) { return x == 2 && y == 1 ? 200 : 0; }));
    EXPECT_EQ(TextAt(7, 17, 11), "2, 1, 200  ");
}

TEST(DropperTool, ReadsTheScreenNotTheTile) {
    StartWithTile(blank);
    SetBlockPixel(editor.Tile, 0, 0, 9);
    PressSpace(Dropper, {0, 0}, 4);
    EXPECT_EQ(editor.currentColour, 0);
    EXPECT_EQ(TextAt(7, 17, 11), "0, 0, 9    ");
}

TEST(InvertTile, InvertsTheTileAndShowsItAtOnce) {
    RunKeys("e<Right>i");
    EXPECT_TRUE(TileAndViewsShow([](int, int) { return 255; }));
    EXPECT_EQ(TextAt(7, 17, 11), "1, 0, 255  ");
    EXPECT_TRUE(GridLinesShowCursorAt(1, 0));
    EXPECT_EQ(editor.Tile[0], 20);
    EXPECT_EQ(editor.Tile[1], 20);

    RunKeys("e<Right>iI");
    EXPECT_TRUE(TileAndViewsShow(blank));
    EXPECT_EQ(TextAt(7, 17, 11), "1, 0, 0    ");

    // The palette is not touched; the dropper then picks the inverted colour.
    RunKeys("eid<Space>");
    EXPECT_EQ(DacEntries(), DefaultPalette());
    EXPECT_EQ(editor.currentColour, 255);
}

TEST(InvertTile, MapsEachPixelToItsComplement) {
    StartWithTile([](int x, int y) { return (20 * y + x) & 255; });
    InvertTile();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(TileByte(editor.Tile, x, y), 255 - ((20 * y + x) & 255));
    EXPECT_EQ(BlockPixel(editor.Tile, 7, 6), 255 - 127); // 127 becomes 128
    InvertTile();
    EXPECT_EQ(BlockPixel(editor.Tile, 7, 6), 127);
}

TEST(EditKeys, SpaceInPaletteModeNeverTouchesTheTile) {
    RunKeys("mmm<Right><Space>");
    EXPECT_EQ(editor.currentColour, 8);
    EXPECT_TRUE(TileAndViewsShow(blank));
}
