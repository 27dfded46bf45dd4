// Shifting the tile with wrap-around: Ctrl+arrows and Ctrl+Home in edit mode at the main
// loop, checked against a shift worked out here, and against what loading the shifted tile
// from a file shows.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/ports.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace {

using Pixels = std::array<uint8_t, 400>;

struct ShiftKey {
    const char* key;
    int dx, dy; // where the content moves
};

const ShiftKey shiftKeys[] = {
    {"<C-Left>", -1, 0}, {"<C-Right>", 1, 0},  {"<C-Up>", 0, -1},
    {"<C-Down>", 0, 1},  {"<C-Home>", 10, 10},
};

Pixels RandomPixels(unsigned seed) {
    std::mt19937 random(seed);
    Pixels pixels{};
    for (uint8_t& p : pixels)
        p = uint8_t(random());
    return pixels;
}

// Pixel (x, y) moves to (x + dx, y + dy), wrapping within 0-19.
Pixels Shifted(const Pixels& pixels, int dx, int dy) {
    Pixels out{};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            out[size_t((y + dy + 20) % 20 * 20 + (x + dx + 20) % 20)] = pixels[size_t(y * 20 + x)];
    return out;
}

void WritePicture(const std::string& name, const Pixels& pixels) {
    Bytes bytes{20, 0, 20, 0};
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    WriteWholeFile(name, bytes);
}

Pixels TilePixels() {
    Pixels pixels{};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            pixels[size_t(y * 20 + x)] = TileByte(editor.Tile, x, y);
    return pixels;
}

// What the editor holds apart from the screen, in one comparable piece.
std::vector<int> EditorFields() {
    std::vector<int> fields{editor.cursor.x,       editor.cursor.y,       editor.mode,
                            editor.pixelTool,      editor.panelKind,      editor.currentColour,
                            editor.paletteCol,     editor.paletteRow,     editor.lineStart.x,
                            editor.lineStart.y,    editor.lineEnd.x,      editor.lineEnd.y,
                            editor.circleCentre.x, editor.circleCentre.y, editor.circleRadius};
    for (const uint16_t word : editor.Tile)
        fields.push_back(word);
    for (const uint8_t component : DacEntries())
        fields.push_back(component);
    return fields;
}

std::string Readout(int x, int y, int colour) {
    std::string text = std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(colour);
    return text + std::string(11 - text.size(), ' ');
}

// Both views show the tile, the outline stands on the cursor and the readout reads it.
::testing::AssertionResult ViewsShow(const Pixels& pixels, int cx, int cy) {
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (auto shows = TilePixelShows(x, y, pixels[size_t(y * 20 + x)]); !shows)
                return shows;
    if (auto outline = GridLinesShowCursorAt(cx, cy); !outline)
        return outline;
    const std::string readout = TextAt(7, 17, 11);
    if (readout != Readout(cx, cy, pixels[size_t(cy * 20 + cx)]))
        return ::testing::AssertionFailure() << "the readout reads \"" << readout << "\"";
    return ::testing::AssertionSuccess();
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
        Pixels pixels{};
        pixels[size_t(c.fromY * 20 + c.fromX)] = 77;
        WritePicture("ONE", pixels);
        RunKeys(std::string("elONE<Enter>") + c.key);
        Pixels expected{};
        expected[size_t(c.toY * 20 + c.toX)] = 77;
        EXPECT_EQ(TilePixels(), expected);
    }
}

// Random tiles, cursors and keys: after every press the tile is the shift of the one
// before, both views and the readout show it, and the screen is exactly what loading that
// tile from a file shows.
TEST_F(TileShift, RandomTilesFollowEveryPressInTheViewsAndTheReadout) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed * 7919);
        Pixels pixels = RandomPixels(seed);
        WritePicture("RANDOM", pixels);
        const int cx = int(random() % 20), cy = int(random() % 20);
        const std::string start = "e" + CursorTo(cx, cy) + "lRANDOM<Enter>";
        std::string keys = start;
        for (int press = 0; press < 10; ++press) {
            const ShiftKey& shift = shiftKeys[random() % std::size(shiftKeys)];
            keys += shift.key;
            pixels = Shifted(pixels, shift.dx, shift.dy);
            SCOPED_TRACE(keys);
            RunKeys(keys);
            ASSERT_EQ(TilePixels(), pixels);
            ASSERT_TRUE(ViewsShow(pixels, cx, cy));
        }
        const std::vector<uint8_t> shiftedScreen = ScreenSnapshot();
        const std::vector<int> shiftedFields = EditorFields();
        WritePicture("SHIFTED", pixels);
        RunKeys(start + "lSHIFTED<Enter>");
        EXPECT_EQ(ScreenSnapshot(), shiftedScreen) << "seed " << seed;
        EXPECT_EQ(EditorFields(), shiftedFields) << "seed " << seed;
    }
}

TEST_F(TileShift, TwentyPressesOrCtrlHomeTwiceGiveTheTileBack) {
    const Pixels pixels = RandomPixels(99);
    WritePicture("RANDOM", pixels);
    const std::string start = "e<Left><Up>lRANDOM<Enter>";
    RunKeys(start);
    const std::vector<uint8_t> screen = ScreenSnapshot();
    for (const ShiftKey& shift : shiftKeys) {
        const int presses = shift.dx == 10 ? 2 : 20;
        SCOPED_TRACE(testing::Message() << presses << " x " << shift.key);
        RunKeys(start + Repeat(shift.key, presses - 1));
        EXPECT_NE(TilePixels(), pixels);
        RunKeys(start + Repeat(shift.key, presses));
        EXPECT_EQ(TilePixels(), pixels);
        EXPECT_EQ(ScreenSnapshot(), screen);
    }
}

// Outside edit mode at the main loop the keys do what they did before: nothing in palette
// mode, in the shape tools and at the quit prompt, word moves and beeps at a name prompt.
TEST_F(TileShift, PaletteModeShapeToolsAndPromptsKeepTheirOwnMeaning) {
    WritePicture("RANDOM", RandomPixels(5));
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
    const Pixels pixels = RandomPixels(6);
    WritePicture("RANDOM", pixels);
    // "AB CD": Ctrl+Left back to C, which X overwrites; Ctrl+Right on to the end, then Z.
    RunKeys("elRANDOM<Enter>sAB CD<C-Left>X<C-Up><C-Down><C-Home><C-Right>Z<Enter>");
    EXPECT_EQ(BeepCount(), 3);
    EXPECT_EQ(TilePixels(), pixels);
    Bytes saved{20, 0, 20, 0};
    saved.insert(saved.end(), pixels.begin(), pixels.end());
    EXPECT_EQ(ReadWholeFile("AB XDZ"), saved);
    EXPECT_TRUE(ViewsShow(pixels, 0, 0));
}

} // namespace
