// Shifting the tile with wrap-around: Ctrl+arrows and Ctrl+Home in edit mode at the main
// loop, checked against a shift worked out here, and against what loading the shifted tile
// from a file shows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tile_change_checks.h"

namespace {

struct ShiftKey {
    const char* key;
    int dx, dy; // where the content moves
};

const ShiftKey shiftKeys[] = {
    {"<C-Left>", -1, 0}, {"<C-Right>", 1, 0},  {"<C-Up>", 0, -1},
    {"<C-Down>", 0, 1},  {"<C-Home>", 10, 10},
};

// Pixel (x, y) moves to (x + dx, y + dy), wrapping within 0-19.
TileColours Shifted(const TileColours& pixels, int dx, int dy) {
    TileColours out{};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            out[size_t((y + dy + 20) % 20 * 20 + (x + dx + 20) % 20)] = pixels[size_t(y * 20 + x)];
    return out;
}

class TileShift : public InTempDirectory {};

TEST_F(TileShift, EachKeyShiftsTheContentOnePixelOrHalfATileWithWrapAround) {
    // Where the content of pixel (x, y) goes, each way, at the edges and inside.
    const struct {
        const char* key;
        int fromX, fromY, toX, toY;
    } cases[] = {
        {"<C-Left>", 0, 7, 19, 7},  {"<C-Left>", 5, 7, 4, 7},   {"<C-Right>", 19, 3, 0, 3},
        {"<C-Right>", 5, 3, 6, 3},  {"<C-Up>", 4, 0, 4, 19},    {"<C-Up>", 4, 9, 4, 8},
        {"<C-Down>", 4, 19, 4, 0},  {"<C-Down>", 4, 9, 4, 10},  {"<C-Home>", 0, 0, 10, 10},
        {"<C-Home>", 19, 19, 9, 9}, {"<C-Home>", 19, 0, 9, 10}, {"<C-Home>", 0, 19, 10, 9},
        {"<C-Home>", 12, 3, 2, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " from " << c.fromX << "," << c.fromY);
        TileColours pixels{};
        pixels[size_t(c.fromY * 20 + c.fromX)] = 77;
        WritePicture("ONE", pixels);
        RunKeys(std::string("elONE<Enter>") + c.key);
        TileColours expected{};
        expected[size_t(c.toY * 20 + c.toX)] = 77;
        EXPECT_EQ(TileContents(), expected);
    }
}

// Random tiles, cursors and keys: after every press the tile is the shift of the one
// before, both views and the readout show it, and the screen is exactly what loading that
// tile from a file shows.
TEST_F(TileShift, RandomTilesFollowEveryPressInTheViewsAndTheReadout) {
    for (unsigned seed = 1; seed <= 4; ++seed)
        ExpectPressesShowAsLoaded(seed, 10, [](std::mt19937& random, const TileColours& tile) {
            const ShiftKey& shift = shiftKeys[random() % std::size(shiftKeys)];
            return TileKeyPress{shift.key, Shifted(tile, shift.dx, shift.dy)};
        });
}

TEST_F(TileShift, TwentyPressesOrCtrlHomeTwiceGiveTheTileBack) {
    const TileColours pixels = RandomTile(99);
    WritePicture("RANDOM", pixels);
    const std::string start = "e<Left><Up>lRANDOM<Enter>";
    RunKeys(start);
    const std::vector<uint8_t> screen = ScreenSnapshot();
    for (const ShiftKey& shift : shiftKeys) {
        const int presses = shift.dx == 10 ? 2 : 20;
        SCOPED_TRACE(testing::Message() << presses << " x " << shift.key);
        RunKeys(start + Repeat(shift.key, presses - 1));
        EXPECT_NE(TileContents(), pixels);
        RunKeys(start + Repeat(shift.key, presses));
        EXPECT_EQ(TileContents(), pixels);
        EXPECT_EQ(ScreenSnapshot(), screen);
    }
}

// Outside edit mode at the main loop the keys do what they did before: nothing in palette
// mode, in the shape tools and at the quit prompt, word moves and beeps at a name prompt.
TEST_F(TileShift, PaletteModeShapeToolsAndPromptsKeepTheirOwnMeaning) {
    WritePicture("RANDOM", RandomTile(5));
    const std::string all = "<C-Left><C-Right><C-Up><C-Down><C-Home>";
    const struct {
        const char* what;
        std::string with, without;
    } cases[] = {
        {"palette mode", "elRANDOM<Enter><Tab>" + all, "elRANDOM<Enter><Tab>"},
        {"palette mode by c", "elRANDOM<Enter>c<Right>" + all + "<Down>",
         "elRANDOM<Enter>c<Right><Down>"},
        {"line tool", "elRANDOM<Enter>a<Right>" + all + "<Down>", "elRANDOM<Enter>a<Right><Down>"},
        {"line tool, applied", "elRANDOM<Enter>a<Right>" + all + "<Enter>",
         "elRANDOM<Enter>a<Right><Enter>"},
        {"box tool, cancelled", "elRANDOM<Enter>ab<Right>" + all + "<Esc>",
         "elRANDOM<Enter>ab<Right><Esc>"},
        {"circle tool", "elRANDOM<Enter>b++" + all, "elRANDOM<Enter>b++"},
        {"circle tool, applied", "elRANDOM<Enter>b++" + all + "<Enter>",
         "elRANDOM<Enter>b++<Enter>"},
        {"line tool in palette mode", "elRANDOM<Enter><Tab>a" + all + "<Enter>",
         "elRANDOM<Enter><Tab>a<Enter>"},
        {"quit prompt", "elRANDOM<Enter>x" + all + "n", "elRANDOM<Enter>xn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunKeys(c.without);
        const std::vector<uint8_t> screen = ScreenSnapshot();
        const std::vector<int> fields = EditorFields();
        RunKeys(c.with);
        EXPECT_EQ(ScreenSnapshot(), screen);
        EXPECT_EQ(EditorFields(), fields);
    }
}

TEST_F(TileShift, AtANamePromptCtrlLeftAndRightMoveByWordAndTheOthersBeep) {
    const TileColours pixels = RandomTile(6);
    WritePicture("RANDOM", pixels);
    // "AB CD": Ctrl+Left back to C, which X overwrites; Ctrl+Right on to the end, then Z.
    RunKeys("elRANDOM<Enter>sAB CD<C-Left>X<C-Up><C-Down><C-Home><C-Right>Z<Enter>");
    EXPECT_EQ(BeepCount(), 3);
    EXPECT_EQ(TileContents(), pixels);
    Bytes saved{20, 0, 20, 0};
    saved.insert(saved.end(), pixels.begin(), pixels.end());
    EXPECT_EQ(ReadWholeFile("AB XDZ"), saved);
    EXPECT_TRUE(ViewsShow(pixels, 0, 0));
}

} // namespace
