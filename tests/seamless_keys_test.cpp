// The keys of drawing through the repeat on the headless editor: T and K step the settings
// and show them, both inert wherever the main loop is not the one polling; the line tool's
// endpoints on the plane, with their limits; Draw with symmetry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "history/history.h"
#include "platform/screen.h"
#include "platform/video.h"
#include "shape_tool_support.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace {

// The cells the settings are shown in: rows 13 and 14 for the repeat, 15 and 16 for the
// symmetry, columns 29 to 38.
bool InSettingCells(int x, int y) {
    const int row = y / 8 + 1, column = x / 8 + 1;
    return column >= 29 && column <= 38 && (row >= 13 && row <= 16);
}

// The screen as it was, but for the settings' cells.
::testing::AssertionResult SameOutsideSettingCells(const std::vector<uint8_t>& screen) {
    for (int i = 0; i < FrameBufferSize; ++i)
        if (!InSettingCells(i % ScreenWidth, i / ScreenWidth) &&
            FrameBuffer[i] != screen[size_t(i)])
            return ::testing::AssertionFailure()
                   << "pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ") is "
                   << int(FrameBuffer[i]) << ", not " << int(screen[size_t(i)]);
    return ::testing::AssertionSuccess();
}

std::vector<uint8_t> StartScreen() {
    RunKeys("");
    return ScreenSnapshot();
}

struct Shown {
    int presses;
    int16_t setting;
    const char* label;
    const char* name;
};

// A label row: the hotkey letter in 9, the rest of the text in 15, blanks in no colour.
void ExpectLabel(int row, const std::string& text) {
    EXPECT_EQ(TextAt(row, 29, 10), text) << "row " << row;
    for (int i = 0; i < 10; ++i) {
        const int want = text[size_t(i)] == ' ' ? -1 : i == 0 ? 9 : 15;
        EXPECT_EQ(TextColourAt(row, 29 + i), want) << "row " << row << ", column " << 29 + i;
    }
}

void ExpectName(int row, const std::string& text) {
    EXPECT_EQ(TextAt(row, 29, 10), text) << "row " << row;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(TextColourAt(row, 29 + i), text[size_t(i)] == ' ' ? -1 : 15)
            << "row " << row << ", column " << 29 + i;
}

void ExpectSettingSteps(char key, int labelRow, const std::vector<Shown>& steps,
                        int16_t EditorState::*field) {
    const std::vector<uint8_t> start = StartScreen();
    const int startRow = TextRow(), startColumn = TextColumn();
    for (const char* mode : {"", "e"})
        for (const char typed : {key, char(key - 'a' + 'A')})
            for (const Shown& step : steps) {
                SCOPED_TRACE(testing::Message()
                             << "\"" << mode << "\" and " << step.presses << " of " << typed);
                const std::string presses(size_t(step.presses), typed);
                RunKeys(std::string(mode) + presses);
                EXPECT_EQ(editor.*field, step.setting);
                ExpectLabel(labelRow, step.label);
                ExpectName(labelRow + 1, step.name);
                // The settings' cells and nothing else, and the text as it was left.
                EXPECT_EQ(TextColour(), 15);
                if (*mode == '\0') {
                    EXPECT_EQ(TextRow(), startRow);
                    EXPECT_EQ(TextColumn(), startColumn);
                    EXPECT_TRUE(SameOutsideSettingCells(start));
                    if (step.setting == 0) {
                        EXPECT_EQ(ScreenSnapshot(), start) << "none again: the start screen";
                    }
                }
                EXPECT_EQ(UndoableSteps(), 0) << "no document change";
            }
}

TEST(SeamlessSettings, TStepsTheRepeatAndShowsItsNameUnderTheModeList) {
    ExpectSettingSteps('t', 13,
                       {{0, NoRepeat, "          ", "          "},
                        {1, GridRepeat, "T Repeat  ", "grid      "},
                        {2, BrickRepeat, "T Repeat  ", "brick     "},
                        {3, HalfDropRepeat, "T Repeat  ", "half-drop "},
                        {4, MirrorRepeat, "T Repeat  ", "mirror    "},
                        {5, NoRepeat, "          ", "          "},
                        {6, GridRepeat, "T Repeat  ", "grid      "}},
                       &EditorState::repeatLayout);
}

TEST(SeamlessSettings, KStepsTheSymmetryAndShowsItsName) {
    ExpectSettingSteps('k', 15,
                       {{0, NoSymmetry, "          ", "          "},
                        {1, LeftRightSymmetry, "K Symmetry", "left-right"},
                        {2, TopBottomSymmetry, "K Symmetry", "top-bottom"},
                        {3, FourWaySymmetry, "K Symmetry", "four-way  "},
                        {4, EightWaySymmetry, "K Symmetry", "eight-way "},
                        {5, NoSymmetry, "          ", "          "}},
                       &EditorState::symmetry);
}

// Shape tools, prompts and a waiting message take the keys for their own; the settings
// stay, and so do the cells that show them.
class SeamlessKeysElsewhere : public InTempDirectory {};

TEST_F(SeamlessKeysElsewhere, TKAndFDoNothingNewInsideToolsAtPromptsAndWhileAMessageWaits) {
    struct Case {
        const char* keys;
        int16_t repeat, symmetry;
    };
    const Case cases[] = {
        {"atk<Esc>", NoRepeat, NoSymmetry},
        {"eatkTK<Right><Enter>", NoRepeat, NoSymmetry},
        {"btk<Esc>", NoRepeat, NoSymmetry},
        {"tkatk<Esc>", GridRepeat, LeftRightSymmetry},
        {"xtkfTKFn", NoRepeat, NoSymmetry},
        {"stk<Esc><Enter>", NoRepeat, NoSymmetry},
        {"eltk<Esc><Enter>", NoRepeat, NoSymmetry},
        // The message takes the first key; the next one acts.
        {"elmissing<Enter>t", NoRepeat, NoSymmetry},
        {"elmissing<Enter>tt", GridRepeat, NoSymmetry},
        {"lmissing<Enter>kk", NoRepeat, LeftRightSymmetry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RunKeys(c.keys);
        EXPECT_EQ(editor.repeatLayout, c.repeat);
        EXPECT_EQ(editor.symmetry, c.symmetry);
        EXPECT_EQ(editor.panelKind, PicturePanel);
        EXPECT_EQ(TextAt(13, 29, 8), c.repeat ? "T Repeat" : "        ");
        EXPECT_EQ(TextAt(15, 29, 10), c.symmetry ? "K Symmetry" : "          ");
    }
    // Inside the shape tools "f" keeps its meaning; at the main loop in palette mode it has none.
    RunKeys("eaf");
    EXPECT_EQ(editor.fillOption, On);
    RunKeys("ebf");
    EXPECT_EQ(editor.circleFill, On);
    RunKeys("mm<Tab><Tab>f");
    EXPECT_EQ(editor.mode, PaletteMode);
    EXPECT_EQ(TileContents(), TileColours{});
    EXPECT_EQ(UndoableSteps(), 0);
}

TEST_F(SeamlessKeysElsewhere, TheSettingsCellsSurviveToolsPromptsMessagesAndRedraws) {
    const std::string shown = "tttkkk";
    const std::string others[] = {
        "a<Right><Down>bf<Enter>",
        "eb+++++f<Enter>",
        "ea<Up><Up>s<Left><Esc>",
        "es a very long name that runs on over the rows of the screen below<Esc><Enter>",
        "elmissing<Enter> ",
        "xqn",
        "e<C-Home>i<C-z><C-y>",
        "ss,t<Enter><Esc><Enter>",
    };
    for (const std::string& keys : others) {
        SCOPED_TRACE(keys);
        RunKeys(shown + keys);
        ExpectLabel(13, "T Repeat  ");
        ExpectName(14, "half-drop ");
        ExpectLabel(15, "K Symmetry");
        ExpectName(16, "four-way  ");
    }
}

// With the settings shown, every other pixel is as the same keys leave it without them.
// A symmetry gives drawings images, so the keys that draw have only the repeat shown, and
// their figures stay inside the tile, where grid draws them as no repeat does.
TEST_F(SeamlessKeysElsewhere, TheScreenBesideTheSettingsIsAsWithoutThem) {
    struct Case {
        const char* settings;
        std::string keys;
    };
    const Case cases[] = {{"tkkk", ""},
                          {"tkkk", "e<Tab>e"},
                          {"tkkk", "x"},
                          {"tkkk", "s abc"},
                          {"tkkk", "elmissing<Enter>"},
                          {"tkkk", "<Right><Ins>i"},
                          {"t", "e<Right><Down>mm "},
                          {"t", "ea<Right><Right>b"},
                          {"t", "e<Right><Right><Down><Down>b+f"},
                          {"t", "e<C-Right>i<C-z>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings + c.keys);
        RunKeys(c.keys);
        const std::vector<uint8_t> without = ScreenSnapshot();
        RunKeys(c.settings + c.keys);
        EXPECT_TRUE(SameOutsideSettingCells(without));
    }
}

std::string Readout() {
    return TextAt(7, 17, 11);
}

// The line tool with a repeat: the arrows move the endpoint over plane pixels -20 to 39,
// beep at the limit, and the tile cursor stands on the tile pixel the endpoint shows.
TEST(LineToolThroughTheRepeat, EndpointsGoOverThePlaneAndBeepAtItsEdge) {
    struct Case {
        const char* repeat;
        std::string moves;
        GridPoint endpoint;
        GridPoint cursor;
        int beeps;
    };
    const Case cases[] = {
        {"t", Repeat("<Right>", 39), {39, 0}, {19, 0}, 0},
        {"t", Repeat("<Right>", 41), {39, 0}, {19, 0}, 2},
        {"t", Repeat("<Left>", 20), {-20, 0}, {0, 0}, 0},
        {"t", Repeat("<Left>", 21), {-20, 0}, {0, 0}, 1},
        {"t", Repeat("<Up>", 21) + "<Down>", {0, -19}, {0, 1}, 1},
        {"t", Repeat("<Down>", 40), {0, 39}, {0, 19}, 1},
        {"tt", "<Up><Left><Left><Left>", {-3, -1}, {7, 19}, 0},
        {"tt", Repeat("<Down>", 21) + "<Right><Right><Right>", {3, 21}, {13, 1}, 0},
        {"ttt", Repeat("<Right>", 20) + "<Up>", {20, -1}, {0, 9}, 0},
        {"tttt", Repeat("<Right>", 22) + Repeat("<Up>", 3), {22, -3}, {17, 2}, 0},
        {"tttt", Repeat("<Left>", 25), {-20, 0}, {19, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.repeat << " " << c.moves);
        RunKeys(std::string(c.repeat) + "ea" + c.moves);
        EXPECT_EQ(editor.lineStart.x, c.endpoint.x);
        EXPECT_EQ(editor.lineStart.y, c.endpoint.y);
        EXPECT_EQ(editor.lineEnd.x, 0) << "the other endpoint stays";
        EXPECT_EQ(editor.cursor.x, c.cursor.x);
        EXPECT_EQ(editor.cursor.y, c.cursor.y);
        EXPECT_EQ(BeepCount(), c.beeps);
        EXPECT_TRUE(GridLinesShowCursorAt(c.cursor.x, c.cursor.y));
        const std::string readout =
            std::to_string(c.cursor.x) + ", " + std::to_string(c.cursor.y) + ", 0";
        EXPECT_EQ(Readout(), readout + std::string(11 - readout.size(), ' '));
    }
}

// The worked examples: in grid a line from (18, 5) to (22, 5); in brick plane pixel (3, 21)
// is tile pixel (13, 1).
TEST(LineToolThroughTheRepeat, TheLineCarriesOnAtTheOppositeEdge) {
    RunKeys("tmmme" + CursorTo(18, 5) + "as<Right><Right><Right><Right><Enter>");
    TileColours expected{};
    for (const int x : {18, 19, 0, 1, 2})
        expected[size_t(20 * 5 + x)] = 3;
    EXPECT_EQ(TileContents(), expected);
    EXPECT_EQ(editor.lineEnd.x, 22);
    EXPECT_EQ(editor.cursor.x, 2);

    RunKeys("ttmmme" + CursorTo(3, 19) + "a<Down><Down>");
    EXPECT_EQ(editor.cursor.x, 13);
    EXPECT_EQ(editor.cursor.y, 1);
    EXPECT_EQ(Readout(), "13, 1, 0   ");
    RunKeys("ttmmme" + CursorTo(3, 19) + "a<Down><Down><Enter>");
    expected = {};
    expected[20 * 19 + 3] = 3;
    expected[20 * 0 + 13] = 3;
    expected[20 * 1 + 13] = 3;
    EXPECT_EQ(TileContents(), expected);
    EXPECT_TRUE(GridLinesShowCursorAt(13, 1)) << "after RET the cursor stays where it stood";
}

TEST(LineToolThroughTheRepeat, SwitchingEndpointsPutsTheCursorOnTheOthersTilePixel) {
    RunKeys("ttte" + CursorTo(5, 5) + "a" + Repeat("<Right>", 17) + "s");
    EXPECT_EQ(editor.cursor.x, 5);
    EXPECT_EQ(editor.cursor.y, 5);
    RunKeys("ttte" + CursorTo(5, 5) + "a" + Repeat("<Right>", 17) + "ss");
    // Plane pixel (22, 5) in half-drop: the second column of copies, dropped by half a tile.
    EXPECT_EQ(editor.cursor.x, 2);
    EXPECT_EQ(editor.cursor.y, 15);
    EXPECT_TRUE(GridLinesShowCursorAt(2, 15));
    EXPECT_EQ(Readout(), "2, 15, 0   ");
    // The endpoint moves on from where it stands, not from the cursor.
    RunKeys("ttte" + CursorTo(5, 5) + "a" + Repeat("<Right>", 17) + "ss<Right>");
    EXPECT_EQ(editor.lineStart.x, 23);
    EXPECT_EQ(editor.lineStart.y, 5);
}

// In palette mode the arrows are the palette cursor's, inside the tool as outside it; the
// circle's centre is the tile cursor, wrapping as before.
TEST(ShapeToolsThroughTheRepeat, PaletteModeArrowsAndTheCircleCentreAreAsBefore) {
    RunKeys("ta<Right><Right><Down>");
    EXPECT_EQ(editor.lineStart.x, 0);
    EXPECT_EQ(editor.paletteCol, 2);
    EXPECT_EQ(editor.paletteRow, 1);
    RunKeys("teb<Left><Up>");
    EXPECT_EQ(editor.circleCentre.x, 19);
    EXPECT_EQ(editor.circleCentre.y, 19);
    EXPECT_EQ(BeepCount(), 0);
}

// Space with Draw paints the cursor pixel and its images; Dropper and Replace are as they
// are without a symmetry.
TEST(DrawWithSymmetry, SpacePaintsTheCursorPixelAndItsImages) {
    struct Case {
        const char* symmetry;
        std::vector<std::pair<int, int>> painted;
    };
    const Case cases[] = {
        {"", {{3, 1}}},
        {"k", {{3, 1}, {16, 1}}},
        {"kk", {{3, 1}, {3, 18}}},
        {"kkk", {{3, 1}, {16, 1}, {3, 18}, {16, 18}}},
        {"kkkk", {{3, 1}, {16, 1}, {3, 18}, {16, 18}, {1, 3}, {1, 16}, {18, 3}, {18, 16}}},
    };
    // The images lie in the tile, so every repeat paints the same.
    for (const char* repeat : {"", "t", "tt", "ttt", "tttt"})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << repeat << c.symmetry);
            RunKeys(std::string(repeat) + c.symmetry + "mmme" + CursorTo(3, 1) + " ");
            TileColours expected{};
            for (const auto& [x, y] : c.painted)
                expected[size_t(20 * y + x)] = 3;
            EXPECT_EQ(TileContents(), expected);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    ASSERT_TRUE(TilePixelShows(x, y, expected[size_t(20 * y + x)]));
            EXPECT_EQ(Readout(), "3, 1, 3    ");
            EXPECT_EQ(UndoableSteps(), 1);
        }
}

TEST(DrawWithSymmetry, DropperAndReplaceAreUnchanged) {
    TileColours tile{};
    for (size_t k = 0; k < tile.size(); ++k)
        tile[k] = uint8_t(k % 7 == 0 ? 9 : k % 5);
    const std::string keys[] = {"e" + CursorTo(4, 2) + "d ", "mmme" + CursorTo(7, 0) + "r ",
                                "mmme" + CursorTo(0, 0) + "r d<Right> "};
    for (const std::string& k : keys) {
        SCOPED_TRACE(k);
        RunKeysOnTile(tile, k);
        const TileColours without = TileContents();
        const int colour = editor.currentColour;
        for (const char* settings : {"kkk", "kkkktt"}) {
            RunKeysOnTile(tile, std::string(settings) + k);
            EXPECT_EQ(TileContents(), without) << settings;
            EXPECT_EQ(editor.currentColour, colour) << settings;
        }
    }
}

} // namespace
