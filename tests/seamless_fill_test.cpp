// F, the flood fill, on boards whose regions meet only across an edge of the tile: each
// repeat joins the edges its own way, and with no repeat they stop the fill.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "history/history.h"
#include "shape_tool_support.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace {

constexpr uint8_t Wall = 2;

// A board drawn as 20 strings of 20 characters: '#' a wall (colour 2), '.' colour 8, a
// letter a region of colour 0 named for the test, '1' to '9' those colours.
struct Board {
    std::vector<std::string> rows;
};

TileColours Colours(const Board& board) {
    TileColours tile{};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const char c = board.rows[size_t(y)][size_t(x)];
            tile[size_t(20 * y + x)] = c == '#'               ? Wall
                                       : c == '.'             ? 8
                                       : c >= '1' && c <= '9' ? uint8_t(c - '0')
                                                              : 0;
        }
    return tile;
}

// The board with the regions named filled in the colour.
TileColours WithRegions(const Board& board, const std::string& regions, uint8_t colour) {
    TileColours tile = Colours(board);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (regions.find(board.rows[size_t(y)][size_t(x)]) != std::string::npos)
                tile[size_t(20 * y + x)] = colour;
    return tile;
}

// Walls down columns 4 and 15: a strip on each side that meets the other across the sides.
const Board sideStrips{{
    "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb",
    "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb",
    "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb",
    "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb",
    "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb",
}};

// Walled sides, so only the top and bottom edges can join; rows 4 and 15 walled across, and
// the top and bottom strips halved at column 10: a in the top left meets c below it in grid
// and half-drop, d half a tile along in brick.
const Board topAndBottom{{
    "#aaaaaaaaa#bbbbbbbb#", "#aaaaaaaaa#bbbbbbbb#", "#aaaaaaaaa#bbbbbbbb#", "#aaaaaaaaa#bbbbbbbb#",
    "####################", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "####################",
    "#ccccccccc#dddddddd#", "#ccccccccc#dddddddd#", "#ccccccccc#dddddddd#", "#ccccccccc#dddddddd#",
}};

// The same turned on its side: a in the top left meets b beside it in grid and brick, d in
// the other half in half-drop.
const Board leftAndRight{{
    "####################", "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb",
    "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb", "aaaa#..........#bbbb",
    "aaaa#..........#bbbb", "aaaa#..........#bbbb", "#####..........#####", "cccc#..........#dddd",
    "cccc#..........#dddd", "cccc#..........#dddd", "cccc#..........#dddd", "cccc#..........#dddd",
    "cccc#..........#dddd", "cccc#..........#dddd", "cccc#..........#dddd", "####################",
}};

struct FillCase {
    const char* board;
    const Board* tile;
    int16_t repeat;
    const char* filled; // the regions the fill from the cursor in region a reaches
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.board << " in repeat " << c.repeat;
}

std::string RepeatKeys(int16_t repeat) {
    return std::string(size_t(repeat), 't');
}

class FillAcrossEdges : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAcrossEdges, TheFillReachesExactlyTheRegionsTheRepeatJoins) {
    const FillCase& c = GetParam();
    const TileColours board = Colours(*c.tile);
    RunKeysOnTile(board, RepeatKeys(c.repeat) + "mmmmmmme" + CursorTo(2, 2) + "F");
    const TileColours expected = WithRegions(*c.tile, c.filled, 7);
    EXPECT_EQ(TileContents(), expected);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(TilePixelShows(x, y, expected[size_t(20 * y + x)]));
    EXPECT_EQ(TextAt(7, 17, 11), "2, 2, 7    ");
    EXPECT_EQ(UndoableSteps(), 1);

    // One undo step gives the board back, one redo the fill.
    RunKeysOnTile(board, RepeatKeys(c.repeat) + "mmmmmmme" + CursorTo(2, 2) + "f<C-z>");
    EXPECT_EQ(TileContents(), board);
    RunKeysOnTile(board, RepeatKeys(c.repeat) + "mmmmmmme" + CursorTo(2, 2) + "f<C-z><C-y>");
    EXPECT_EQ(TileContents(), expected);
}

const FillCase fillCases[] = {
    {"side strips", &sideStrips, NoRepeat, "a"},
    {"side strips", &sideStrips, GridRepeat, "ab"},
    {"side strips", &sideStrips, BrickRepeat, "ab"},
    {"side strips", &sideStrips, HalfDropRepeat, "ab"},
    {"side strips", &sideStrips, MirrorRepeat, "a"},
    {"top and bottom", &topAndBottom, NoRepeat, "a"},
    {"top and bottom", &topAndBottom, GridRepeat, "ac"},
    {"top and bottom", &topAndBottom, BrickRepeat, "ad"},
    {"top and bottom", &topAndBottom, HalfDropRepeat, "ac"},
    {"top and bottom", &topAndBottom, MirrorRepeat, "a"},
    {"left and right", &leftAndRight, NoRepeat, "a"},
    {"left and right", &leftAndRight, GridRepeat, "ab"},
    {"left and right", &leftAndRight, BrickRepeat, "ab"},
    {"left and right", &leftAndRight, HalfDropRepeat, "ad"},
    {"left and right", &leftAndRight, MirrorRepeat, "a"},
};

std::string FillCaseName(const FillCase& c) {
    static const char* const repeats[] = {"NoRepeat", "Grid", "Brick", "HalfDrop", "Mirror"};
    return TestName(c.board) + "_" + repeats[c.repeat];
}

INSTANTIATE_TEST_SUITE_P(Boards, FillAcrossEdges, ::testing::ValuesIn(fillCases),
                         [](const auto& info) { return FillCaseName(info.param); });

TEST(Fill, TheColourAlreadyThereChangesNothingAndIsNoStep) {
    const TileColours board = Colours(topAndBottom);
    for (const int16_t repeat : {NoRepeat, BrickRepeat}) {
        RunKeysOnTile(board, RepeatKeys(repeat) + "mme" + CursorTo(0, 0));
        const std::vector<uint8_t> before = ScreenSnapshot();
        RunKeysOnTile(board, RepeatKeys(repeat) + "mme" + CursorTo(0, 0) + "f"); // on a wall
        EXPECT_EQ(TileContents(), board);
        EXPECT_EQ(ScreenSnapshot(), before);
        EXPECT_EQ(UndoableSteps(), 0);
        EXPECT_EQ(BeepCount(), 0);
    }
}

TEST(Fill, AWholeTileOfOneColourTakesTheNewOne) {
    for (const int16_t repeat : {NoRepeat, GridRepeat, BrickRepeat, HalfDropRepeat, MirrorRepeat}) {
        RunKeys(RepeatKeys(repeat) + "mmmmmmmmme" + CursorTo(13, 6) + "f");
        TileColours expected;
        expected.fill(9);
        EXPECT_EQ(TileContents(), expected) << repeat;
    }
}

// With a symmetry the fill starts again from each image of the cursor in turn, whatever
// colour the image stands on; an image already filled adds nothing.
TEST(Fill, WithASymmetryEachImageFillsInTurn) {
    const Board stripes{{
        "1111#..........#5555", "1111#..........#5555", "1111#..........#5555",
        "1111#..........#5555", "1111#..........#5555", "1111#..........#5555",
        "1111#..........#5555", "1111#..........#5555", "1111#..........#5555",
        "1111#..........#5555", "3333#..........#5555", "3333#..........#5555",
        "3333#..........#5555", "3333#..........#5555", "3333#..........#5555",
        "3333#..........#5555", "3333#..........#5555", "3333#..........#5555",
        "3333#..........#5555", "3333#..........#5555",
    }};
    const TileColours board = Colours(stripes);
    struct Case {
        const char* keys;
        std::set<uint8_t> filledColours; // every pixel of these colours becomes 7
    };
    const Case cases[] = {
        {"", {1}}, {"k", {1, 5}}, {"kk", {1, 3}}, {"kkk", {1, 3, 5}}, {"kkkk", {1, 3, 5}},
    };
    // Across every edge in every repeat the regions meet only pixels of other colours, so
    // each repeat fills the same.
    for (const char* repeat : {"", "t", "tt", "ttt", "tttt"})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << repeat << c.keys);
            RunKeysOnTile(board, repeat + std::string(c.keys) + "mmmmmmme" + CursorTo(1, 2) + "f");
            TileColours expected = board;
            for (uint8_t& pixel : expected)
                if (c.filledColours.count(pixel))
                    pixel = 7;
            EXPECT_EQ(TileContents(), expected);
            EXPECT_EQ(UndoableSteps(), 1);
        }
}

// The image of the cursor fills a region of its own, and each fill goes across the edges
// as the repeat joins them: top-bottom symmetry on the board joined only across the top and
// bottom edges.
TEST(Fill, TheImagesFillAcrossTheEdgesAsTheRepeatJoinsThem) {
    const TileColours board = Colours(topAndBottom);
    const char* const reached[] = {"ac", "ac", "abcd", "ac", "ac"};
    for (int16_t repeat = NoRepeat; repeat <= MirrorRepeat; ++repeat) {
        SCOPED_TRACE(repeat);
        RunKeysOnTile(board, RepeatKeys(repeat) + "kkmmmmmmme" + CursorTo(3, 1) + "f");
        EXPECT_EQ(TileContents(), WithRegions(topAndBottom, reached[repeat], 7));
        EXPECT_EQ(UndoableSteps(), 1);
    }
}

// The screen after a fill is the one that loading the filled tile from a file shows.
class FillScreen : public InTempDirectory {};

TEST_F(FillScreen, IsTheScreenOfTheFilledTileLoaded) {
    const TileColours board = Colours(topAndBottom);
    const std::string keys = "ttmmmmmmme" + CursorTo(3, 1);
    RunKeysOnTile(board, keys + "f");
    const std::vector<uint8_t> filled = ScreenSnapshot();
    const TileColours after = TileContents();
    Bytes file = {20, 0, 20, 0};
    file.insert(file.end(), after.begin(), after.end());
    WriteWholeFile("filled", file);
    RunKeysOnTile(board, keys + "lfilled<Enter>");
    EXPECT_EQ(TileContents(), after);
    EXPECT_EQ(ScreenSnapshot(), filled);
}

} // namespace
