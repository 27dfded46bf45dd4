// The magnified view, the tile cursor and its readout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_harness.h"
#include "platform/screen.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/zoom_view.h"
#include "view_checks.h"

TEST(TileCursor, ArrowsMoveItWithWrapAround) {
    const struct {
        std::string keys;
        int x, y;
    } cases[] = {
        {"e<Left>", 19, 0},
        {"e<Up>", 0, 19},
        {"e<Right>", 1, 0},
        {"e<Down>", 0, 1},
        {"e<Left><Right>", 0, 0},
        {"e<Up><Down>", 0, 0},
        {"e<Left><Up><Right>", 0, 19},
        {"e<Left><Up><Down>", 19, 0},
        {"e" + Repeat("<Right>", 3) + Repeat("<Down>", 14), 3, 14},
        {"<Right><Down><Tab><Down>", 0, 1}, // the palette mode arrows belong to the palette
    };
    for (const auto& c : cases) {
        RunKeys(c.keys);
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(editor.cursor.x, c.x);
        EXPECT_EQ(editor.cursor.y, c.y);
        // The old outline is back in 19, sides shared with neighbours included.
        EXPECT_TRUE(GridLinesShowCursorAt(c.x, c.y));
    }
}

TEST(TileCursor, OtherKeysLeaveItAndTheScreenAlone) {
    RunKeys("e<Right>");
    const std::vector<uint8_t> before = ScreenSnapshot();
    for (const char* keys : {"e<Right>H", "e<Right>P", "e<Right>K", "e<Right>M<Right>n<Left>m",
                             "e<Right><Enter><Esc><PgUp>"}) {
        RunKeys(keys);
        EXPECT_EQ(editor.cursor.x, 1) << keys;
        EXPECT_EQ(editor.cursor.y, 0) << keys;
        EXPECT_EQ(TextAt(7, 17, 11), "1, 0, 0    ") << keys;
        EXPECT_TRUE(GridLinesShowCursorAt(1, 0)) << keys;
    }
    RunKeys("e<Right>H");
    EXPECT_EQ(ScreenSnapshot(), before);
}

TEST(TileCursor, ReadoutFollowsTheCursorAndTheTile) {
    const struct {
        std::string keys;
        std::string readout;
    } cases[] = {
        {"", "0, 0, 0    "},
        {"e<Right><Right><Right>" + Repeat("<Down>", 14), "3, 14, 0   "},
        // n takes the colour from 0 to 255; space draws it at (19, 19).
        {"e<Left><Up>n<Space>", "19, 19, 255"},
        // Back at (0, 0) the cells after the shorter text are blank again.
        {"e<Left><Up>n<Space><Right><Down>", "0, 0, 0    "},
    };
    for (const auto& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(TextAt(7, 17, 11), c.readout) << c.keys;
        EXPECT_EQ(TextColourAt(7, 17), 15) << c.keys;
    }
}

TEST(TileCursor, ReadoutTakesTheColourFromTheTile) {
    RunKeys("e");
    editor.cursor = {5, 6};
    SetBlockPixel(editor.Tile, 5, 6, 123);
    ShowCursorInfo();
    EXPECT_EQ(TextAt(7, 17, 11), "5, 6, 123  ");
}

TEST(ZoomGrid, RepaintsFromThePreviewArea) {
    RunKeys("");
    const std::vector<uint8_t> before = ScreenSnapshot();
    SetPixel(124 + 3, 22 + 5, 77);
    RedrawZoomGrid();
    int changed = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            if (before[size_t(y * ScreenWidth + x)] == ScreenPixel(x, y))
                continue;
            ++changed;
            const bool inCell = x >= 36 && x <= 39 && y >= 46 && y <= 49;
            EXPECT_TRUE(inCell || (x == 127 && y == 27)) << "(" << x << ", " << y << ")";
        }
    EXPECT_EQ(changed, 17);
    EXPECT_TRUE(TilePixelShows(3, 5, 77));
    EXPECT_TRUE(GridLinesShowCursorAt(0, 0));
}

TEST(ZoomGrid, RestorePreviewShowsTheTileAgain) {
    RunKeys("");
    for (int16_t y = 0; y < 20; ++y)
        for (int16_t x = 0; x < 20; ++x)
            SetBlockPixel(editor.Tile, x, y, int16_t(x * 20 + y));
    DrawLine(124, 22, 143, 41, 201, FilledBox); // a preview standing over the tile
    RedrawZoomGrid();
    RestorePreview();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(TilePixelShows(x, y, (x * 20 + y) & 255));
    EXPECT_TRUE(GridLinesShowCursorAt(0, 0));
    EXPECT_EQ(ScreenPixel(123, 21), 19) << "the preview frame stays";
    EXPECT_EQ(ScreenPixel(144, 42), 19);
}

TEST(ZoomGrid, TileCursorBoxAtTheFarCorner) {
    RunKeys("e<Left><Up>");
    EXPECT_EQ(ScreenPixel(115, 115), 40);
    EXPECT_EQ(ScreenPixel(120, 120), 40);
    EXPECT_EQ(ScreenPixel(120, 115), 40);
    EXPECT_EQ(ScreenPixel(116, 116), 0) << "the inside of the cell is not touched";
}
