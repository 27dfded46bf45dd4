// The line and box tool, driven through the keys, and its preview checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/keyboard.h"
#include "shape_tool_support.h"
#include "shapes/line_tool.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"

namespace {

// Checks the line and box tool by comparing the editor's preview and tile with pixels computed
// here, by a closed-form line and a plain rectangle. The fixture tests write endpoints and options
// straight into the shared editor state and render at once; the other tests type key strings and
// then read that state, the tile and the screen text. Each run of keys starts from a fresh editor,
// so a check after RET or ESC replays the whole string with that key added. The tool edits a
// preview while it runs, and the tile changes when RET applies the shape.
TileColours Filled(uint8_t colour) {
    TileColours tile;
    tile.fill(colour);
    return tile;
}

// The pixels of a plain line between tile points in closed form: the minor coordinate moves
// on once the exact line is a quarter of the way past a pixel.
TileColours ClosedFormLine(int x1, int y1, int x2, int y2, uint8_t colour, uint8_t background) {
    TileColours tile = Filled(background);
    // The rounding below is not symmetric, so the end with the smaller x always comes first. That
    // makes both orders of the same two points give the same pixels, with s alone carrying the
    // vertical direction.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1, ady = std::abs(y2 - y1), s = y2 >= y1 ? 1 : -1;
    auto set = [&](int x, int y) { tile[size_t(20 * y + x)] = colour; };
    // Adding 3/4 before the division rounds up from a fraction of 1/4. For (2, 3)-(10, 7), dx is 8
    // and ady 4: k = 1 gives 40 / 32 = 1, so (3, 4), and k = 4 gives 88 / 32 = 2, so (6, 5). Both
    // ends stay exact, as 3/4 alone never carries. The dx == 0 case must come before the last one,
    // which would divide by zero for a single point.
    if (ady < dx)
        for (int k = 0; k <= dx; ++k)
            set(x1 + k, y1 + s * ((4 * ady * k + 3 * dx) / (4 * dx)));
    else if (dx == 0)
        for (int k = 0; k <= ady; ++k)
            set(x1, y1 + s * k);
    else
        for (int k = 0; k <= ady; ++k)
            set(x1 + (4 * dx * k + 3 * ady) / (4 * ady), y1 + s * k);
    return tile;
}

TileColours Rectangle(int x1, int y1, int x2, int y2, bool filled, uint8_t colour,
                      uint8_t background) {
    TileColours tile = Filled(background);
    // The two points may be any opposite corners. If they share a row or column, every pixel is an
    // edge and filled makes no difference.
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (filled || x == left || x == right || y == top || y == bottom)
                tile[size_t(20 * y + x)] = colour;
    return tile;
}

// Fixture that bypasses the keys. The current colour is set to 6, away from 0, so that drawn
// pixels stand out from the empty tile's background of 0.
class LinePreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartEditor();
        editor.currentColour = 6;
    }
    // Sets all four inputs on every call, so nothing carries over from the render before. The
    // preview is read only after RenderLinePreview has drawn it from that state.
    TileColours Render(int x1, int y1, int x2, int y2, int16_t box, int16_t fill) {
        editor.lineStart = {int16_t(x1), int16_t(y1)};
        editor.lineEnd = {int16_t(x2), int16_t(y2)};
        editor.boxOption = box;
        editor.fillOption = fill;
        RenderLinePreview();
        return PreviewContents();
    }
};
} // namespace

// Every pair of tile points, in both orders, for all three kinds.
TEST_F(LinePreviewTest, EveryPairOfPointsCoversThePixelsOfTheSteppingRule) {
    // A point is numbered row by row: p = 47 is x 7, y 2. The 400 x 400 pairs include each point
    // with itself, and with three kinds make 480,000 renders; ASSERT stops at the first mismatch
    // instead of flooding the log.
    for (int p = 0; p < 400; ++p)
        for (int q = 0; q < 400; ++q) {
            const int x1 = p % 20, y1 = p / 20, x2 = q % 20, y2 = q / 20;
            ASSERT_EQ(Render(x1, y1, x2, y2, Off, Off), ClosedFormLine(x1, y1, x2, y2, 6, 0))
                << "line (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
            ASSERT_EQ(Render(x1, y1, x2, y2, On, Off), Rectangle(x1, y1, x2, y2, false, 6, 0))
                << "box (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
            ASSERT_EQ(Render(x1, y1, x2, y2, On, On), Rectangle(x1, y1, x2, y2, true, 6, 0))
                << "filled box (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
        }
    EXPECT_EQ(TileContents(), Filled(0)); // the preview never touches the Tile
}

// The line's own render is the reference here, so the three kinds are compared with each other and
// not with the formulas above. The last case is a single point.
TEST_F(LinePreviewTest, InOneRowOrColumnBoxAndFilledBoxEqualTheLine) {
    for (auto [x1, y1, x2, y2] : {std::array{3, 7, 15, 7},
                                  {15, 7, 3, 7},
                                  {9, 0, 9, 19},
                                  {9, 19, 9, 0},
                                  {0, 19, 19, 19},
                                  {4, 4, 4, 4}}) {
        const TileColours line = Render(x1, y1, x2, y2, Off, Off);
        EXPECT_EQ(Render(x1, y1, x2, y2, On, Off), line) << x1 << "," << y1;
        EXPECT_EQ(Render(x1, y1, x2, y2, On, On), line) << x1 << "," << y1;
    }
}

TEST_F(LinePreviewTest, TheZoomGridShowsThePreview) {
    Render(2, 3, 17, 11, Off, Off);
    const TileColours shown = PreviewContents();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(ZoomCellIs(x, y, shown[size_t(20 * y + x)])) << x << ", " << y;
}

// The shape's background never reaches the tile: colour 0 is drawn on 255, any other
// colour on 0, and tile pixels of that background colour beside the shape survive.
TEST(LineTool, TilePixelsOfTheBackgroundColourSurviveThePreviewAndRet) {
    // The tile is filled with the very colour the preview uses as background, the one case where a
    // background pixel and a real one look alike. The key "n" steps down from 0 and wraps to 255.
    struct Case {
        const char* colourKeys;
        uint8_t colour;
        uint8_t tileColour;
    } cases[] = {{"", 0, 255}, {"m", 1, 0}, {"n", 255, 0}, {"mmmmm", 5, 0}};
    for (const Case& c : cases) {
        TileColours tile = Filled(c.tileColour);
        tile[20 * 5 + 6] = 77;   // the line passes over this pixel
        tile[20 * 15 + 15] = 77; // and not over this one
        // The tool opens at (2, 3), and eight Rights and four Downs take the moving endpoint to
        // (10, 7).
        const std::string keys = std::string(c.colourKeys) + "e" + CursorTo(2, 3) + "a" +
                                 "<Right><Right><Right><Right><Right><Right><Right><Right>" +
                                 "<Down><Down><Down><Down>";
        TileColours expected = ClosedFormLine(10, 7, 2, 3, c.colour, c.tileColour);
        // Makes sure the line really crosses (6, 5). If it did not, the 77 there would prove
        // nothing about overdrawing.
        ASSERT_EQ(expected[20 * 5 + 6], c.colour);
        expected[20 * 15 + 15] = 77;

        RunKeysOnTile(tile, keys);
        EXPECT_EQ(editor.currentColour, c.colour);
        EXPECT_EQ(PreviewContents(), expected) << "preview, colour " << int(c.colour);
        EXPECT_EQ(TileContents(), tile) << "the Tile before RET, colour " << int(c.colour);

        RunKeysOnTile(tile, keys + "<Enter>");
        EXPECT_EQ(TileContents(), expected) << "after RET, colour " << int(c.colour);
        EXPECT_EQ(PreviewContents(), expected);
    }
}

TEST(LineTool, RetAtOnceSetsOnlyThePixelUnderTheCursor) {
    // Without a move both endpoints are the same point, so line, box and filled box all shrink to
    // one pixel.
    for (const char* options : {"", "b", "f", "bf"}) {
        RunKeysOnTile(Filled(3),
                      std::string("mmmme") + CursorTo(7, 12) + "a" + options + "<Enter>");
        TileColours expected = Filled(3);
        expected[20 * 12 + 7] = 4;
        EXPECT_EQ(TileContents(), expected) << "options " << options;
        EXPECT_EQ(editor.panelKind, PicturePanel);
    }
}

TEST(LineTool, EscLeavesTheTileAsItWasWhateverThePreviewShowed) {
    TileColours tile;
    // 37 is odd, so the values repeat only after 256 pixels. A pixel restored from the wrong
    // neighbour would show.
    for (size_t k = 0; k < tile.size(); ++k)
        tile[k] = uint8_t(k * 37 % 256);
    const std::string shape = "mme" + CursorTo(1, 1) + "af" + CursorTo(15, 17);
    RunKeysOnTile(tile, shape);
    // Without this, the checks after ESC would also pass if no shape had ever been drawn.
    EXPECT_NE(PreviewContents(), tile); // the filled box shows
    RunKeysOnTile(tile, shape + "<Esc>");
    EXPECT_EQ(TileContents(), tile);
    EXPECT_EQ(PreviewContents(), tile);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(ZoomCellIs(x, y, tile[size_t(20 * y + x)])) << x << ", " << y;
    EXPECT_EQ(editor.shapeDone, On);
    EXPECT_EQ(editor.panelKind, PicturePanel);
}

TEST(LineTool, OptionKeysKeepFillOnlyWithTheBox) {
    // Turning fill on turns the box on too, turning fill off leaves the box, and turning the box
    // off clears fill. So "afffb" goes through filled box, box, filled box, and ends with both
    // off.
    struct Case {
        const char* keys;
        int16_t box;
        int16_t fill;
    } cases[] = {
        {"a", Off, Off},
        {"ab", On, Off},
        {"af", On, On},
        {"abb", Off, Off},
        {"afb", Off, Off},
        {"aff", On, Off},
        {"abf", On, On},
        {"abff", On, Off},
        {"aB", On, Off},
        {"aF", On, On},
        {"afffb", Off, Off},
        // The options outlive the tool.
        {"af<Esc>a", On, On},
        {"ab<Enter>a", On, Off},
        {"afb<Enter>a", Off, Off},
    };
    for (const Case& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(editor.boxOption, c.box) << c.keys;
        EXPECT_EQ(editor.fillOption, c.fill) << c.keys;
        EXPECT_EQ(TextAt(5, 28, 10), std::string(c.box ? "[X] " : "[ ] ") + "Box   ") << c.keys;
        EXPECT_EQ(TextAt(6, 28, 10), std::string(c.fill ? "[X] " : "[ ] ") + "Fill  ") << c.keys;
    }
}

TEST(LineTool, EntryCoversTheToolAndShapeListsWithItsLabels) {
    RunKeys("a");
    EXPECT_EQ(TextAt(3, 28, 7), "Line:  ");
    EXPECT_EQ(TextAt(5, 28, 10), "[ ] Box   ");
    EXPECT_EQ(TextAt(6, 28, 10), "[ ] Fill  ");
    // The main screen has its third pixel tool on this row, so the tool must blank it. The padding
    // in the other labels covers longer text in the same way.
    EXPECT_EQ(TextAt(7, 28, 8), "        ");
    EXPECT_EQ(TextAt(9, 29, 9), "RET Apply");
    EXPECT_EQ(TextAt(10, 29, 10), "ESC Cancel");
    // Key letters are drawn in colour 9 and the rest in 15. "RET Apply" starts at column 29, so
    // column 33 is the "A" of Apply.
    EXPECT_EQ(TextColourAt(9, 29), 9);
    EXPECT_EQ(TextColourAt(9, 33), 15);
    EXPECT_EQ(TextColourAt(10, 31), 9);
    EXPECT_EQ(TextColourAt(5, 32), 9); // "B"
    EXPECT_EQ(TextColourAt(5, 33), 15);
    EXPECT_EQ(TextColourAt(6, 32), 9); // "F"
    EXPECT_EQ(TextColourAt(3, 28), 15);
}

TEST(LineTool, EndpointSwitchTakesTheCursorToTheOtherEndpointAndBack) {
    // The tool opens with both endpoints at (3, 4). The arrows move lineStart first, and lineEnd
    // stays behind until "s" hands the cursor over.
    const std::string start = "e" + CursorTo(3, 4) + "a<Right><Right><Right><Right><Right>";
    RunKeys(start);
    EXPECT_EQ(editor.lineStart.x, 8);
    EXPECT_EQ(editor.lineEnd.x, 3);

    RunKeys(start + "s<Down><Down>");
    EXPECT_EQ(editor.lineStart.x, 8);
    EXPECT_EQ(editor.lineStart.y, 4);
    EXPECT_EQ(editor.lineEnd.x, 3);
    EXPECT_EQ(editor.lineEnd.y, 6);

    RunKeys(start + "s<Down><Down>s");
    EXPECT_EQ(editor.cursor.x, 8);
    EXPECT_EQ(editor.cursor.y, 4);
    EXPECT_EQ(TextAt(7, 17, 11), "8, 4, 0    "); // the readout follows the cursor

    RunKeys(start + "s<Down><Down>S<Up>"); // the first endpoint moves again
    EXPECT_EQ(editor.lineStart.x, 8);
    EXPECT_EQ(editor.lineStart.y, 3);
    EXPECT_EQ(editor.lineEnd.y, 6);
    // Zoom cells are 5 pixels apart starting at 20, so cell (8, 3) begins at screen pixel (60,
    // 35).
    EXPECT_EQ(ScreenPixel(20 + 5 * 8, 20 + 5 * 3), 40); // the cursor box is at (8, 3)
    EXPECT_EQ(ScreenPixel(20 + 5 * 3, 20 + 5 * 6), 19); // and no longer at (3, 6)
}

TEST(LineTool, InPaletteModeArrowsMoveThePaletteCursorAndTheEndpointsStay) {
    // The tool starts in palette mode, so its arrows go to the palette cursor. Both endpoints stay
    // at (1, 1), and RET sets that one pixel in colour 1.
    RunKeys("me<Right><Down>" // cursor (1, 1)
            "<Tab>a<Right><Right><Down><Enter>");
    EXPECT_EQ(editor.paletteCol, 2);
    EXPECT_EQ(editor.paletteRow, 1);
    EXPECT_EQ(editor.cursor.x, 1);
    EXPECT_EQ(editor.cursor.y, 1);
    TileColours expected = Filled(0);
    expected[20 * 1 + 1] = 1;
    EXPECT_EQ(TileContents(), expected);
    EXPECT_EQ(editor.mode, PaletteMode);
}

TEST(LineTool, SInPaletteModeStillSwitchesTheEndpoint) {
    // The <Enter> answers the palette name prompt, or applies the line where there is none.
    RunKeys("e" + CursorTo(2, 2) + "a" + CursorTo(3, 3) + "<Tab>s<Enter>");
    EXPECT_EQ(editor.cursor.x, 2);
    EXPECT_EQ(editor.cursor.y, 2);
}

class LineToolFiles : public InTempDirectory {};

TEST_F(LineToolFiles, SInPaletteModeSavesThePaletteFirstThenSwitchesTheEndpoint) {
    // The name goes to the prompt, so its letters, an "s" among them, do not act as tool keys. The
    // file holds 256 entries of 3 bytes.
    RunKeys("e" + CursorTo(2, 2) + "a" + CursorTo(3, 3) + "<Tab>sdusk.pal<Enter>");
    EXPECT_EQ(ReadWholeFile("dusk.pal").size(), 768u);
    EXPECT_EQ(editor.panelKind, LinePanel); // the prompt's Enter did not end the tool
    EXPECT_EQ(editor.cursor.x, 2);
    EXPECT_EQ(editor.cursor.y, 2);
}

TEST(LineTool, ModeKeysInsideTheToolKeepItsPanelAndTheModeMarks) {
    // The editor starts in palette mode, so this Tab leads to edit mode. The title on row 17
    // follows the mode while the tool runs: "Line:" in edit mode, "Palette:" in palette mode.
    RunKeys("a<Tab>");
    EXPECT_EQ(editor.mode, EditMode);
    EXPECT_EQ(TextAt(17, 2, 8), "Line:   ");
    EXPECT_EQ(TextAt(10, 17, 1), "X");
    RunKeys("ea<Tab>");
    EXPECT_EQ(editor.mode, PaletteMode);
    EXPECT_EQ(TextAt(17, 2, 8), "Palette:");
    RunKeys("ea");
    EXPECT_EQ(TextAt(17, 2, 8), "Line:   ");
}

TEST(LineTool, AfterTheToolTheMainScreenComesBack) {
    // "d" picks the dropper before the tool covers the list, so the redrawn list must take its
    // mark from the state and not from the default. The second run leaves by ESC in palette mode,
    // where the mode mark sits on row 9.
    RunKeys("dea<Enter>");
    EXPECT_EQ(TextAt(5, 28, 10), "[X] Droppe");
    EXPECT_EQ(TextAt(7, 28, 7), "[ ] Dra");
    EXPECT_EQ(TextAt(9, 29, 9), "A Line   ");
    EXPECT_EQ(TextAt(10, 29, 10), "B Circle  ");
    EXPECT_EQ(TextAt(17, 2, 8), "Picture:");
    EXPECT_EQ(TextAt(10, 17, 1), "X");
    EXPECT_EQ(TextAt(9, 17, 1), " ");

    RunKeys("a<Esc>");
    EXPECT_EQ(TextAt(7, 28, 7), "[X] Dra");
    EXPECT_EQ(TextAt(17, 2, 8), "Palette:");
    EXPECT_EQ(TextAt(9, 17, 1), "X");
}

TEST(LineTool, ColourKeysActInsideTheTool) {
    struct Case {
        const char* keys;
        int16_t colour;
    } cases[] = {{"amm", 2},   {"an", 255}, {"aN", 255}, {"ammmmemi", 250},
                 {"aei", 255}, {"ai", 0}, // in PaletteMode "i" inverts the palette only
                 {"amx", 1},   {"amxNm", 2}};
    // "ammmmemi" reaches 5 and then inverts it to 255 - 5 = 250. In "amxNm" the "N" answers the
    // quit prompt and is not a step down: the colour goes from 1 to 2, where a step down would
    // have left it at 1.
    for (const Case& c : cases) {
        EXPECT_EQ(RunKeys(c.keys), RunOutcome::Idle) << c.keys;
        EXPECT_EQ(editor.currentColour, c.colour) << c.keys;
    }
    EXPECT_EQ(RunKeys("axy"), RunOutcome::Ended);
}

TEST(LineTool, KeysOfTheMainLoopDoNothingInsideTheTool) {
    // After one Right the line runs from (0, 0) to (1, 0). The "d" would pick the dropper in the
    // main loop, but here the pixel tool stays Draw and only the line's two pixels are set.
    RunKeys("mea<Right>dr w<Enter>");
    EXPECT_EQ(editor.pixelTool, Draw);
    TileColours expected = Filled(0);
    expected[0] = 1;
    expected[1] = 1;
    EXPECT_EQ(TileContents(), expected);
}
