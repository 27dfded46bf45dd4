// The brush on the headless editor: G grabs a rectangle, across the repeat's seams too,
// Ctrl+C the whole tile, P and Ctrl+V stamp it with the symmetry's images. Grab and stamp
// are checked against the plane and its fold worked out the long way (plane_oracle.h) and
// against cases worked by hand; the keys elsewhere against keys that mean nothing there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "brush/brush.h"
#include "history/history.h"
#include "history_checks.h"
#include "image/png_reader.h"
#include "plane_oracle.h"
#include "platform/screen.h"
#include "tile/zoom_view.h"
#include "tile_change_checks.h"

namespace {

struct Brush {
    int width, height;
    std::vector<uint8_t> pixels; // all 400, the zeros past the brush's own included
    bool operator==(const Brush&) const = default;
};

void PrintTo(const Brush& brush, std::ostream* out) {
    *out << brush.width << "x" << brush.height << ":";
    for (size_t i = 0; i < size_t(brush.width * brush.height); ++i)
        *out << " " << int(brush.pixels[i]);
}

Brush BrushNow() {
    return {editor.brushWidth, editor.brushHeight,
            std::vector<uint8_t>(std::begin(editor.brushPixels), std::end(editor.brushPixels))};
}

// The brush the rule reads: its pixel (i, j) is the tile pixel that plane pixel
// (left + i, top + j) shows.
Brush GrabbedByRule(const TileColours& tile, int16_t repeat, PlanePoint a, PlanePoint b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    Brush brush{std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1,
                std::vector<uint8_t>(400, 0)};
    for (int j = 0; j < brush.height; ++j)
        for (int i = 0; i < brush.width; ++i) {
            const auto shown = TileUnder(repeat, left + i, top + j);
            EXPECT_TRUE(shown.has_value()) << "the rectangle left the tile";
            if (shown)
                brush.pixels[size_t(brush.width * j + i)] = tile[size_t(20 * shown->y + shown->x)];
        }
    return brush;
}

// The stamp as the rule states it: brush pixel (i, j) stands on plane pixel (cx + i, cy + j);
// the images of the symmetry are painted from the last to the first and the brush itself
// last, each row by row from the top and left to right, a later pixel over an earlier one.
TileColours StampedByRule(TileColours tile, const Brush& brush, PlanePoint at, int16_t repeat,
                          int16_t symmetry) {
    const size_t images = WithMirrorImages(symmetry, {0, 0}).size();
    for (size_t k = images; k-- > 0;)
        for (int j = 0; j < brush.height; ++j)
            for (int i = 0; i < brush.width; ++i) {
                const PlanePoint image = WithMirrorImages(symmetry, {at.x + i, at.y + j})[k];
                if (const auto shown = TileUnder(repeat, image.x, image.y))
                    tile[size_t(20 * shown->y + shown->x)] =
                        brush.pixels[size_t(brush.width * j + i)];
            }
    return tile;
}

std::string ArrowsBy(int dx, int dy) {
    return Repeat(dx < 0 ? "<Left>" : "<Right>", std::abs(dx)) +
           Repeat(dy < 0 ? "<Up>" : "<Down>", std::abs(dy));
}

// The tile cursor's wrapping arrows from one tile pixel to another.
std::string CursorFromTo(PlanePoint from, PlanePoint to) {
    return ArrowsBy((to.x - from.x + 20) % 20, (to.y - from.y + 20) % 20);
}

std::string Settings(int16_t repeat, int16_t symmetry) {
    return std::string(size_t(repeat), 't') + std::string(size_t(symmetry), 'k');
}

// Every repeat with every symmetry: random tiles, rectangles (through a repeat reaching past
// the tile's edges) and places to stamp them.
TEST(BrushThroughThePlane, GrabAndStampFollowTheRuleInEveryLayoutAndSymmetry) {
    std::mt19937 random(2026);
    const char* const stampKeys[] = {"p", "P", "<C-v>"};
    for (int16_t repeat = NoRepeat; repeat <= MirrorRepeat; ++repeat)
        for (int16_t symmetry = NoSymmetry; symmetry <= EightWaySymmetry; ++symmetry)
            for (int trial = 0; trial < 3; ++trial) {
                const TileColours tile = RandomTile(unsigned(random()));
                const PlanePoint first{int(random() % 20), int(random() % 20)};
                PlanePoint second;
                if (repeat == NoRepeat) {
                    second = {int(random() % 20), int(random() % 20)};
                } else {
                    second = {first.x + int(random() % 39) - 19, first.y + int(random() % 39) - 19};
                }
                const PlanePoint at{int(random() % 20), int(random() % 20)};
                const char* stamp = stampKeys[random() % 3];
                const std::string keys = Settings(repeat, symmetry) + "e" +
                                         CursorFromTo({0, 0}, first) + "g" +
                                         ArrowsBy(second.x - first.x, second.y - first.y) +
                                         "<Enter>" + CursorFromTo(first, at) + stamp;
                SCOPED_TRACE(keys);
                RunKeysOnTile(tile, keys);
                const Brush brush = GrabbedByRule(tile, repeat, first, second);
                ASSERT_EQ(BrushNow(), brush);
                const TileColours stamped = StampedByRule(tile, brush, at, repeat, symmetry);
                ASSERT_EQ(TileContents(), stamped);
                ASSERT_TRUE(ViewsShow(stamped, at.x, at.y));
                EXPECT_EQ(BeepCount(), 0);
            }
}

// The stamp itself, many times over in every layout and symmetry: brushes of every size up
// to 20 by 20 of random pixels at every place, so that its pieces meet each seam from either
// side, overlap each other in mirror, and (a 20 by 20 brush through a repeat but mirror)
// cover the tile alone.
TEST(BrushThroughThePlane, StampsOfEverySizeAndPlaceFollowThePaintOrder) {
    std::mt19937 random(26);
    RunKeysOnTile(RandomTile(1), "e");
    for (int16_t repeat = NoRepeat; repeat <= MirrorRepeat; ++repeat)
        for (int16_t symmetry = NoSymmetry; symmetry <= EightWaySymmetry; ++symmetry)
            for (int trial = 0; trial < 60; ++trial) {
                const TileColours tile = RandomTile(unsigned(random()));
                const bool whole = trial % 4 == 0;
                Brush brush{whole ? 20 : 1 + int(random() % 20),
                            whole ? 20 : 1 + int(random() % 20), std::vector<uint8_t>(400, 0)};
                for (int n = 0; n < brush.width * brush.height; ++n)
                    brush.pixels[size_t(n)] = uint8_t(random());
                const PlanePoint at{int(random() % 20), int(random() % 20)};
                SetTileContents(tile);
                editor.repeatLayout = repeat;
                editor.symmetry = symmetry;
                DrawTileCursor(19); // the outline moves with the cursor, as the arrows move it
                editor.cursor = {int16_t(at.x), int16_t(at.y)};
                DrawTileCursor(40);
                editor.brushWidth = int16_t(brush.width);
                editor.brushHeight = int16_t(brush.height);
                std::copy(brush.pixels.begin(), brush.pixels.end(), editor.brushPixels);
                SCOPED_TRACE(::testing::Message() << "repeat " << repeat << ", symmetry "
                                                  << symmetry << ", " << brush.width << "x"
                                                  << brush.height << " at " << at.x << "," << at.y);
                ASSERT_TRUE(StampBrush());
                const TileColours stamped = StampedByRule(tile, brush, at, repeat, symmetry);
                ASSERT_EQ(TileContents(), stamped);
                ASSERT_TRUE(ViewsShow(stamped, at.x, at.y));
            }
}

// Tile pixel (x, y) of this tile has the colour 20y + x, to 255; beyond, 20y + x - 200.
TileColours NumberedTile() {
    TileColours tile{};
    for (int p = 0; p < 400; ++p)
        tile[size_t(p)] = uint8_t(p < 256 ? p : p - 200);
    return tile;
}

int Numbered(int x, int y) {
    const int p = 20 * y + x;
    return p < 256 ? p : p - 200;
}

// Worked by hand: the rectangle from the cursor's pixel to where the arrows take the other
// corner, and the tile pixels its brush reads, row by row.
TEST(BrushAcrossSeams, EachLayoutReadsAcrossItsOwnSeams) {
    struct Case {
        const char* what;
        const char* repeat;
        PlanePoint first;
        std::string arrows;
        int width, height;
        std::vector<std::pair<int, int>> read;
    };
    const Case cases[] = {
        {"grid, the right edge",
         "t",
         {18, 5},
         "<Right><Right><Right>",
         4,
         1,
         {{18, 5}, {19, 5}, {0, 5}, {1, 5}}},
        {"grid, the top edge",
         "t",
         {7, 1},
         "<Up><Up><Up>",
         1,
         4,
         {{7, 18}, {7, 19}, {7, 0}, {7, 1}}},
        {"brick, the bottom edge: half a tile along",
         "tt",
         {3, 18},
         "<Down><Down><Down>",
         1,
         4,
         {{3, 18}, {3, 19}, {13, 0}, {13, 1}}},
        {"brick, the top edge", "tt", {4, 0}, "<Up>", 1, 2, {{14, 19}, {4, 0}}},
        {"brick, the side: straight across", "tt", {19, 9}, "<Right>", 2, 1, {{19, 9}, {0, 9}}},
        {"half-drop, the right edge: half a tile down",
         "ttt",
         {18, 4},
         "<Right><Right><Right>",
         4,
         1,
         {{18, 4}, {19, 4}, {0, 14}, {1, 14}}},
        {"half-drop, the left edge", "ttt", {0, 12}, "<Left>", 2, 1, {{19, 2}, {0, 12}}},
        {"half-drop, the bottom: straight across",
         "ttt",
         {6, 19},
         "<Down>",
         1,
         2,
         {{6, 19}, {6, 0}}},
        {"mirror, the left edge: reflected",
         "tttt",
         {1, 6},
         "<Left><Left><Left>",
         4,
         1,
         {{1, 6}, {0, 6}, {0, 6}, {1, 6}}},
        {"mirror, the bottom right corner",
         "tttt",
         {18, 18},
         "<Right><Right><Down><Down>",
         3,
         3,
         {{18, 18},
          {19, 18},
          {19, 18},
          {18, 19},
          {19, 19},
          {19, 19},
          {18, 19},
          {19, 19},
          {19, 19}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunKeysOnTile(NumberedTile(), std::string(c.repeat) + "e" + CursorFromTo({0, 0}, c.first) +
                                          "g" + c.arrows + "<Enter>");
        ASSERT_EQ(editor.brushWidth, c.width);
        ASSERT_EQ(editor.brushHeight, c.height);
        for (size_t n = 0; n < c.read.size(); ++n)
            EXPECT_EQ(editor.brushPixels[n], Numbered(c.read[n].first, c.read[n].second))
                << "brush pixel " << n;
        EXPECT_EQ(editor.cursor.x, c.first.x) << "the cursor goes back to the first corner";
        EXPECT_EQ(editor.cursor.y, c.first.y);
    }
}

// Worked by hand: a 3 by 3 brush of one colour stamped over the tile's bottom right corner
// in brick: the column beside the tile comes in at its left edge, the row below it at the
// top, half a tile along.
TEST(BrushAcrossSeams, AStampCarriesOnAcrossTheBrickSeam) {
    TileColours tile{};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            tile[size_t(20 * y + x)] = 3;
    RunKeysOnTile(tile, "tteg<Right><Right><Down><Down><Enter>" + CursorTo(18, 18) + "p");
    TileColours expected = tile;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {18, 18}, {19, 18}, {0, 18}, {18, 19}, {19, 19}, {0, 19}, {8, 0}, {9, 0}, {10, 0}})
        expected[size_t(20 * y + x)] = 3;
    EXPECT_EQ(TileContents(), expected);
}

// The brush's cells: rows 21 and 22 from column 29, the label's G in the hotkey colour.
void ExpectBrushCells(const std::string& size) {
    if (size.empty()) {
        EXPECT_EQ(TextAt(21, 29, 10), std::string(10, ' '));
        EXPECT_EQ(TextAt(22, 29, 10), std::string(10, ' '));
        return;
    }
    EXPECT_EQ(TextAt(21, 29, 10), "G Brush   ");
    EXPECT_EQ(TextColourAt(21, 29), 9);
    for (int column = 31; column <= 35; ++column)
        EXPECT_EQ(TextColourAt(21, column), 15);
    EXPECT_EQ(TextAt(22, 29, 10), size + std::string(10 - size.size(), ' '));
    EXPECT_EQ(TextColourAt(22, 29), 15);
}

bool InBrushCells(int x, int y) {
    const int row = y / 8 + 1, column = x / 8 + 1;
    return column >= 29 && column <= 38 && (row == 21 || row == 22);
}

::testing::AssertionResult SameOutsideBrushCells(const Bytes& screen) {
    for (int i = 0; i < FrameBufferSize; ++i)
        if (!InBrushCells(i % ScreenWidth, i / ScreenWidth) && FrameBuffer[i] != screen[size_t(i)])
            return ::testing::AssertionFailure()
                   << "pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ") is "
                   << int(FrameBuffer[i]) << ", not " << int(screen[size_t(i)]);
    return ::testing::AssertionSuccess();
}

// The grid lines while grabbing: 40 on the tile cursor's outline, 15 on the outline of every
// cell the rectangle reads, 19 elsewhere.
::testing::AssertionResult GridMarks(const std::set<PlanePoint>& read, PlanePoint cursor) {
    for (int y = 20; y <= 120; ++y)
        for (int x = 20; x <= 120; ++x) {
            if ((x - 20) % 5 != 0 && (y - 20) % 5 != 0)
                continue;
            int want = 19;
            for (const PlanePoint& cell : read)
                if (OnCursorOutline(x, y, 20 + 5 * cell.x, 20 + 5 * cell.y))
                    want = 15;
            if (OnCursorOutline(x, y, 20 + 5 * cursor.x, 20 + 5 * cursor.y))
                want = 40;
            if (FrameBuffer[y * ScreenWidth + x] != want)
                return ::testing::AssertionFailure()
                       << "grid pixel (" << x << ", " << y << ") is "
                       << int(FrameBuffer[y * ScreenWidth + x]) << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

// In brick from (17, 18) three right and two down: the rectangle reaches over the right
// edge and the bottom one, where the row below comes in at the top half a tile along.
TEST(BrushGrab, TheViewMarksTheCellsReadAndTheSizeWhileTheTileStaysAsItWas) {
    const TileColours tile = RandomTile(8);
    const std::string start = "tte" + CursorTo(17, 18);
    RunKeysOnTile(tile, start + "g<Right><Right><Right><Down><Down>");
    std::set<PlanePoint> read;
    for (int y = 18; y <= 20; ++y)
        for (int x = 17; x <= 20; ++x)
            read.insert(*TileUnder(BrickRepeat, x, y));
    EXPECT_TRUE(read.count({10, 0}) && read.count({0, 19})) << "as worked by hand";
    EXPECT_EQ(read.size(), 12u);
    EXPECT_TRUE(GridMarks(read, {10, 0}));
    EXPECT_EQ(editor.cursor.x, 10);
    EXPECT_EQ(editor.cursor.y, 0);
    EXPECT_EQ(TextAt(7, 17, 11), ReadoutFor(10, 0, tile[10]));
    EXPECT_EQ(TextAt(3, 28, 11), "Grab:      ");
    EXPECT_EQ(TextAt(5, 28, 11), "Size 4x3   ");
    EXPECT_EQ(TextAt(6, 28, 11), std::string(11, ' '));
    EXPECT_EQ(TextAt(9, 29, 10), "RET Take  ");
    EXPECT_EQ(TextAt(10, 29, 10), "ESC Cancel");
    EXPECT_EQ(TextAt(17, 2, 8), "Grab:   ");
    EXPECT_EQ(TextAt(18, 2, 22), "Arrows: other corner  ");
    EXPECT_EQ(TileContents(), tile);
    EXPECT_EQ(PreviewContents(), tile);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(ZoomCellIs(x, y, tile[size_t(20 * y + x)]));
}

// Esc leaves the screen as it was before G; Enter too but for the brush's cells. Either
// way the cursor is back on the first corner.
TEST(BrushGrab, EitherEndPutsTheScreenBackAndTheCursorOnTheFirstCorner) {
    const TileColours tile = RandomTile(9);
    for (const std::string settings : {"", "t", "tttkk"}) {
        SCOPED_TRACE(settings);
        const std::string start = settings + "e" + CursorTo(6, 2) + "mm";
        RunKeysOnTile(tile, start);
        const Shown before = ShownNow();
        const std::string grab = "g" + Repeat("<Left>", 8) + "<Up><Up><Up>xqn<Left>";
        RunKeysOnTile(tile, start + grab + "<Esc>");
        EXPECT_TRUE(SameEverything(ShownNow(), before));
        EXPECT_EQ(BrushNow(), (Brush{0, 0, std::vector<uint8_t>(400, 0)}));
        RunKeysOnTile(tile, start + grab + "<Enter>");
        EXPECT_TRUE(SameOutsideBrushCells(before.screen));
        EXPECT_EQ(ShownNow().state, before.state);
        EXPECT_EQ(ShownNow().textCursor, before.textCursor);
        // Without a repeat the corner wraps from the left edge to the right one.
        ExpectBrushCells(editor.repeatLayout == NoRepeat ? "12x18" : "10x4");
        EXPECT_EQ(UndoableSteps(), 0) << "taking a brush changes no document";
        // A second grab over the first: the brush is the new one, zero past its pixels.
        RunKeysOnTile(tile, start + grab + "<Enter>g<Right><Enter>");
        ExpectBrushCells("2x1");
        EXPECT_EQ(BrushNow(), GrabbedByRule(tile, editor.repeatLayout, {6, 2}, {7, 2}));
    }
}

// Through a repeat the arrow that would make the rectangle wider or taller than 20 beeps
// and the corner stays; without one the wrapping cursor keeps it on the tile.
TEST(BrushGrab, AtTwentyTheArrowBeepsAndTheCornerStays) {
    RunKeys("teg" + Repeat("<Right>", 21) + Repeat("<Down>", 20));
    EXPECT_EQ(BeepCount(), 3);
    EXPECT_EQ(TextAt(5, 28, 11), "Size 20x20 ");
    EXPECT_EQ(editor.cursor.x, 19);
    EXPECT_EQ(editor.cursor.y, 19);
    RunKeys("te" + CursorTo(5, 5) + "g" + Repeat("<Left>", 21) + "<Right><Enter>");
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_EQ(editor.brushWidth, 19);
    EXPECT_EQ(editor.brushHeight, 1);
    ExpectBrushCells("19x1");
    RunKeys("eg<Left><Up><Enter>");
    EXPECT_EQ(BeepCount(), 0);
    ExpectBrushCells("20x20");
}

// Ctrl+C takes the tile whole, through a repeat too; stamped at the tile's corner it gives
// the tile back, elsewhere without a repeat it is cut off at the edges.
TEST(BrushKeys, CtrlCTakesTheWholeTile) {
    const TileColours tile = RandomTile(10);
    for (const char* repeat : {"", "tt", "tttt"}) {
        SCOPED_TRACE(repeat);
        RunKeysOnTile(tile, std::string(repeat) + "e<Right><C-c>");
        ExpectBrushCells("20x20");
        EXPECT_EQ(BrushNow(), (Brush{20, 20, std::vector<uint8_t>(tile.begin(), tile.end())}));
        RunKeysOnTile(tile, std::string(repeat) + "e<Right><C-c><Left>p");
        EXPECT_EQ(TileContents(), tile);
        EXPECT_EQ(UndoableSteps(), 0) << "the same pixels again are no change";
    }
    RunKeysOnTile(tile, "e<C-c>" + CursorTo(5, 15) + "p");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool covered = x >= 5 && y >= 15;
            ASSERT_EQ(TilePixel(x, y),
                      covered ? tile[size_t(20 * (y - 15) + x - 5)] : tile[size_t(20 * y + x)]);
        }
}

// Without a brush P and Ctrl+V beep and change nothing; the start screen shows no brush.
TEST(BrushKeys, WithoutABrushTheStampBeepsAndChangesNothing) {
    RunKeys("e<Right>");
    const Shown before = ShownNow();
    for (const char* key : {"p", "P", "<C-v>"}) {
        RunKeys(std::string("e<Right>") + key);
        EXPECT_EQ(BeepCount(), 1) << key;
        EXPECT_TRUE(SameEverything(ShownNow(), before)) << key;
        EXPECT_EQ(UndoableSteps(), 0);
    }
    ExpectBrushCells("");
}

// The start screen is the one the README shows (docs/startup.png, made by the replay tool
// before the brush existed), and a grab cancelled leaves it so.
TEST(BrushKeys, TheStartScreenIsAsItWas) {
    const Bytes png = ReadWholeFile(SOURCE_DIR "/docs/startup.png");
    PngImage image;
    std::string error;
    ASSERT_TRUE(DecodePng(png, image, error)) << error;
    ASSERT_TRUE(image.indexed);
    RunKeys("");
    EXPECT_TRUE(image.pixels == ScreenSnapshot());
    RunKeys("eg<Right><Esc>c");
    EXPECT_TRUE(image.pixels == ScreenSnapshot());
}

// Taking the brush is no step; each stamp is one, undone and redone as the document; the
// brush stays through both.
TEST(BrushKeys, AStampIsOneUndoStepAndTheBrushOutlivesIt) {
    const TileColours tile = RandomTile(11);
    const std::string taken = "kkke" + CursorTo(2, 3) + "g<Right><Right><Down><Enter>";
    RunKeysOnTile(tile, taken);
    const Brush brush = BrushNow();
    EXPECT_EQ(UndoableSteps(), 0);
    RunKeysOnTile(tile, taken + "<Down>p" + CursorTo(6, 6) + "p");
    EXPECT_EQ(UndoableSteps(), 2);
    const TileColours twice = TileContents();
    const TileColours once = StampedByRule(tile, brush, {2, 4}, NoRepeat, FourWaySymmetry);
    EXPECT_EQ(twice, StampedByRule(once, brush, {8, 10}, NoRepeat, FourWaySymmetry));
    ContinueKeys("<C-z>");
    EXPECT_EQ(TileContents(), once);
    EXPECT_TRUE(ViewsShow(once, 8, 10));
    ContinueKeys("<C-z>");
    EXPECT_EQ(TileContents(), tile);
    ContinueKeys("<C-y><C-y>");
    EXPECT_EQ(TileContents(), twice);
    EXPECT_EQ(BrushNow(), brush);
    ExpectBrushCells("3x2");
}

class BrushAndFiles : public InTempDirectory {};

// A piece of one tile into another: the brush stays while a picture or a palette is loaded,
// and while a load fails.
TEST_F(BrushAndFiles, ABrushIsCarriedThroughAPictureAndAPaletteLoad) {
    const TileColours first = RandomTile(12), second = RandomTile(13);
    WritePicture("FIRST", first);
    WritePicture("SECOND", second);
    Bytes palette(768);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = uint8_t(i * 7 % 64);
    WriteWholeFile("PALETTE", palette);
    const std::string taken = "elFIRST<Enter>" + CursorTo(3, 4) + "g" + ArrowsBy(4, 2) + "<Enter>";
    RunKeys(taken);
    const Brush brush = BrushNow();
    ASSERT_EQ(brush, GrabbedByRule(first, NoRepeat, {3, 4}, {7, 6}));
    const std::string loads = "lSECOND<Enter>clPALETTE<Enter>lgone<Enter>qe" + ArrowsBy(9, 9);
    RunKeys(taken + loads);
    EXPECT_EQ(BrushNow(), brush);
    ExpectBrushCells("5x3");
    EXPECT_EQ(TileContents(), second);
    RunKeys(taken + loads + "p");
    const TileColours stamped = StampedByRule(second, brush, {12, 13}, NoRepeat, NoSymmetry);
    EXPECT_EQ(TileContents(), stamped);
    EXPECT_TRUE(ViewsShow(stamped, 12, 13));
    EXPECT_EQ(Bytes(DacEntries().begin(), DacEntries().end()), palette);
    // Saving writes the tile alone: the brush is no part of the file.
    RunKeys(taken + loads + "psSTAMPED<Enter>");
    Bytes saved{20, 0, 20, 0};
    saved.insert(saved.end(), stamped.begin(), stamped.end());
    EXPECT_EQ(ReadWholeFile("STAMPED"), saved);
}

// The new keys where the main loop in edit mode is not the one taking them do what a key
// without a meaning there does (for letters "q", for control keys Ctrl+B): nothing in
// palette mode, in the shape tools, in the grab tool and at the quit prompt; a failure
// message takes them as the key it waits for. A brush is taken first, so that a stamp, a
// grab or a Ctrl+C that got through would show.
struct Place {
    const char* situation;
    std::string before, after; // the key goes between them
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.situation;
}

const Place places[] = {
    {"palette mode", "<Tab>", "<Down><Tab>"},
    {"palette mode by c", "c", "<Right>e"},
    {"the line tool", "a<Right>", "<Down><Enter>"},
    {"the box tool, cancelled", "ab<Right>", "<Down><Esc>"},
    {"the line tool in palette mode", "ca", "<Right><Enter>e"},
    {"the circle tool", "b+", "+<Enter>"},
    {"the circle tool in palette mode", "cb", "<Esc>e"},
    {"the grab tool", "g<Right>", "<Down><Enter>"},
    {"the grab tool through a repeat", "tg<Left>", "<Up><Enter>t"},
    {"the quit prompt", "x", "n"},
    {"the quit prompt in palette mode", "cx", "ne"},
    {"a picture load's failure message", "lgone<Enter>", "<Right>"},
    {"a palette load's failure message", "clgone<Enter>", "e"},
};

class BrushKeysElsewhere : public InTempDirectory, public ::testing::WithParamInterface<Place> {};

TEST_P(BrushKeysElsewhere, DoWhatAKeyWithoutAMeaningThereDoes) {
    const Place& place = GetParam();
    const std::string taken = "emmm<Space><Right>m<Space>g<Left><Enter><Down>";
    for (const std::string key :
         {"v", "V", "u", "U", "o", "O", "g", "G", "p", "P", "<C-c>", "<C-v>"}) {
        SCOPED_TRACE(key);
        const std::string inert = key[0] == '<' ? "<C-b>" : "q";
        RunKeys(taken + place.before + inert + place.after);
        const Shown expected = ShownNow();
        const Brush brush = BrushNow();
        const int beeps = BeepCount(), steps = UndoableSteps();
        RunKeys(taken + place.before + key + place.after);
        EXPECT_TRUE(SameEverything(ShownNow(), expected));
        EXPECT_EQ(BrushNow(), brush);
        EXPECT_EQ(BeepCount(), beeps);
        EXPECT_EQ(UndoableSteps(), steps);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, BrushKeysElsewhere, ::testing::ValuesIn(places),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.situation))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// At a name prompt the letters are typed into the name, Ctrl+V beeps like any control key
// the prompt does not know, and Ctrl+C ends the program as it always has.
TEST_F(BrushKeysElsewhere, AtANamePromptTheKeysAreTheLinesOwn) {
    const std::string taken = "emmm<Space>g<Right><Enter>";
    RunKeys(taken + "svuogpVUOGP<Enter>");
    EXPECT_EQ(ReadWholeFile("vuogpVUOGP").size(), 404u);
    EXPECT_EQ(BeepCount(), 0);
    RunKeys(taken + "sab<C-v>c<Enter>");
    EXPECT_EQ(ReadWholeFile("abc").size(), 404u);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(RunKeys(taken + "sab<C-c>"), RunOutcome::Ended);
    EXPECT_EQ(RunKeys("slp<C-c>"), RunOutcome::Ended);
    EXPECT_EQ(RunKeys(taken + "csp<C-v><Enter>"), RunOutcome::Idle);
    EXPECT_EQ(ReadWholeFile("p").size(), 768u);
}

} // namespace
