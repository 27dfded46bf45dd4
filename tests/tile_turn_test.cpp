// Turning and flipping the tile: V, U and O in edit mode at the main loop, checked against
// the formulas written out here, against what loading the changed tile from a file shows,
// and through undo and redo.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "history/history.h"
#include "tile_change_checks.h"

namespace {

struct TurnKey {
    char key;
    // The old pixel that new pixel (x, y) takes.
    int (*fromX)(int x, int y);
    int (*fromY)(int x, int y);
};

const TurnKey turnKeys[] = {
    {'v', [](int x, int) { return 19 - x; }, [](int, int y) { return y; }},
    {'u', [](int x, int) { return x; }, [](int, int y) { return 19 - y; }},
    {'o', [](int, int y) { return y; }, [](int x, int) { return 19 - x; }},
};

TileColours Turned(const TileColours& pixels, const TurnKey& turn) {
    TileColours out{};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            out[size_t(20 * y + x)] = pixels[size_t(20 * turn.fromY(x, y) + turn.fromX(x, y))];
    return out;
}

char UpperCaseOf(char key) {
    return char(key - 'a' + 'A');
}

class TileTurn : public InTempDirectory {};

TEST_F(TileTurn, TheCornersGoWhereEachKeySays) {
    // Tile pixel (0, 0) and where it goes; (19, 0) and where it goes.
    const struct {
        const char* key;
        int x0, y0, x19, y19;
    } cases[] = {{"v", 19, 0, 0, 0}, {"u", 0, 19, 19, 19}, {"o", 19, 0, 19, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TileColours pixels{};
        pixels[0] = 1;
        pixels[19] = 2;
        WritePicture("CORNERS", pixels);
        RunKeys(std::string("elCORNERS<Enter>") + c.key);
        TileColours expected{};
        expected[size_t(20 * c.y0 + c.x0)] = 1;
        expected[size_t(20 * c.y19 + c.x19)] = 2;
        EXPECT_EQ(TileContents(), expected);
    }
}

// Random tiles, cursors and keys of either case: after every press the tile is the
// formula's, both views and the readout show it, the cursor stays, and the screen is
// exactly what loading that tile from a file shows.
TEST_F(TileTurn, RandomTilesFollowTheFormulasInTheViewsAndTheReadout) {
    for (unsigned seed = 1; seed <= 4; ++seed)
        ExpectPressesShowAsLoaded(seed, 8, [](std::mt19937& random, const TileColours& tile) {
            const TurnKey& turn = turnKeys[random() % std::size(turnKeys)];
            const char key = random() % 2 ? turn.key : UpperCaseOf(turn.key);
            return TileKeyPress{std::string(1, key), Turned(tile, turn)};
        });
}

TEST_F(TileTurn, TwoFlipsOrFourTurnsGiveTheTileBack) {
    const TileColours pixels = RandomTile(77);
    WritePicture("RANDOM", pixels);
    const std::string start = "e<Left><Up>lRANDOM<Enter>";
    RunKeys(start);
    const std::vector<uint8_t> screen = ScreenSnapshot();
    for (const std::string presses : {"vv", "uu", "oooo", "VuVu", "ooUV"}) {
        SCOPED_TRACE(presses);
        RunKeys(start + presses.substr(0, presses.size() - 1));
        EXPECT_NE(TileContents(), pixels);
        RunKeys(start + presses);
        EXPECT_EQ(TileContents(), pixels);
        EXPECT_EQ(ScreenSnapshot(), screen);
    }
}

// Each press is one step: undone it shows the tile before it, redone the tile after it.
TEST_F(TileTurn, EachPressIsOneUndoStep) {
    const TileColours pixels = RandomTile(31);
    WritePicture("RANDOM", pixels);
    const std::string start = "e" + CursorTo(4, 9) + "lRANDOM<Enter>";
    RunKeys(start);
    const int stepsBefore = UndoableSteps();
    const std::vector<uint8_t> screenBefore = ScreenSnapshot();
    for (const TurnKey& turn : turnKeys) {
        SCOPED_TRACE(turn.key);
        RunKeys(start + turn.key);
        const std::vector<uint8_t> screenAfter = ScreenSnapshot();
        EXPECT_EQ(UndoableSteps(), stepsBefore + 1);
        RunKeys(start + turn.key + "<C-z>");
        EXPECT_EQ(TileContents(), pixels);
        EXPECT_EQ(ScreenSnapshot(), screenBefore);
        RunKeys(start + turn.key + "<C-z><C-y>");
        EXPECT_EQ(TileContents(), Turned(pixels, turn));
        EXPECT_EQ(ScreenSnapshot(), screenAfter);
    }
    RunKeys(start + "vuo<C-z><C-z><C-z>");
    EXPECT_EQ(TileContents(), pixels);
    EXPECT_EQ(UndoableSteps(), stepsBefore);
    EXPECT_EQ(BeepCount(), 0);
}

// A tile that every turn leaves as it was is no change: no step, nothing unsaved.
TEST_F(TileTurn, ATileTheTurnLeavesAsItWasTakesNoStep) {
    RunKeys("evuoVUO");
    EXPECT_EQ(UndoableSteps(), 0);
    EXPECT_EQ(TileContents(), TileColours{});
}

} // namespace
