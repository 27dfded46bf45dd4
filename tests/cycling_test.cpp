// Colour cycling on the headless editor: F7, F8 and F9 and what they refuse, the cells that
// show the ranges, the keys inert where the main loop does not poll, when cycling starts
// over, and the palette as shown at many moments while the editor's own stays as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cycle_oracle.h"
#include "cycling/cycle_clock.h"
#include "editor_harness.h"
#include "file_test_support.h"
#include "history/history.h"
#include "history_checks.h"
#include "platform/host.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace {

// Colour 4 (current) and the palette cursor at entry 9 (column 1, row 1).
const std::string FourToNine = "mmmm<Right><Down>";

struct KeysCase {
    const char* situation;
    std::string keys;
    CycleRanges ranges;
    int16_t paused;
    int beeps;
};

void PrintTo(const KeysCase& c, std::ostream* out) {
    *out << c.situation;
}

const KeysCase keysCases[] = {
    {"F7 adds the range from the current colour to the cursor's entry",
     FourToNine + "<F7>",
     {1, {{4, 9, 10}}},
     Off,
     0},
    {"towards lower entries when the cursor is below",
     "<Right>" + Repeat("m", 12) + "<F7>",
     {1, {{12, 8, 10}}},
     Off,
     0},
    {"F7 on the same two ends removes it", FourToNine + "<F7><F7>", {}, Off, 0},
    {"in either order",
     FourToNine + "<F7><Left><Down><Down><Down>" + Repeat("m", 5) + "<F7>",
     {},
     Off,
     0},
    {"the others keep their order",
     FourToNine + "<F7>" + Repeat("m", 10) + "<Right><F7>" + Repeat("m", 10) + "<Right><F7>" +
         Repeat("n", 20) + "<Left><Left><F7>",
     {2, {{14, 17, 10}, {24, 25, 10}}},
     Off,
     0},
    {"one entry beeps", "<F7>m<Down><F7>", {}, Off, 2},
    {"an overlapping range beeps",
     FourToNine + "<F7>" + Repeat("m", 6) + "<F7>nnnnnnnnnn<Right><F7>",
     {1, {{4, 9, 10}}},
     Off,
     2},
    {"a fifth beeps",
     "<Down><F7>mm<Down><Down><F7>mm<Down><Down><F7>mm<Down><Down><F7>mm<Right><F7>",
     {4, {{0, 1, 10}, {2, 3, 10}, {4, 5, 10}, {6, 7, 10}}},
     Off,
     1},
    {"F8 steps the rate of the range holding the current colour",
     FourToNine + "<F7>mmm<F8><F8>",
     {1, {{4, 9, 25}}},
     Off,
     0},
    {"after 50 comes 1", FourToNine + "<F7>" + Repeat("<F8>", 4), {1, {{4, 9, 1}}}, Off, 0},
    {"all the way round", FourToNine + "<F7>" + Repeat("<F8>", 8), {1, {{4, 9, 10}}}, Off, 0},
    {"F8 outside every range beeps", FourToNine + "<F7>n<F8><F8>", {1, {{4, 9, 10}}}, Off, 2},
    {"F9 pauses", FourToNine + "<F7><F9>", {1, {{4, 9, 10}}}, On, 0},
    {"and resumes", FourToNine + "<F7><F9><F9>", {1, {{4, 9, 10}}}, Off, 0},
    {"in edit mode too", FourToNine + "<F7>e<F9>", {1, {{4, 9, 10}}}, On, 0},
    {"with no range it beeps", "<F9>", {}, Off, 1},
    {"a pause outlives the ranges", FourToNine + "<F7><F9><F7>", {}, On, 0},
    {"F7 and F8 do nothing in edit mode",
     FourToNine + "e<F7><F8>c<F7>e<F8><F7>",
     {1, {{4, 9, 10}}},
     Off,
     0},
};

class CycleKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(CycleKeys, ChangeTheRangesAsTheySay) {
    const KeysCase& c = GetParam();
    RunKeys(c.keys);
    EXPECT_EQ(editor.cycleRanges, c.ranges);
    EXPECT_EQ(editor.cyclingPaused, c.paused);
    EXPECT_EQ(BeepCount(), c.beeps);
    EXPECT_TRUE(CycleRangesAreValid(editor.cycleRanges));
}

INSTANTIATE_TEST_SUITE_P(Keys, CycleKeys, ::testing::ValuesIn(keysCases),
                         [](const auto& info) { return TestName(info.param.situation); });

// The cells under the colour keys: rows 23 and 24 from column 29.
bool InCyclingCells(int x, int y) {
    const int row = y / 8 + 1, column = x / 8 + 1;
    return column >= 29 && column <= 38 && (row == 23 || row == 24);
}

::testing::AssertionResult SameOutsideCyclingCells(const std::vector<uint8_t>& screen) {
    for (int i = 0; i < FrameBufferSize; ++i)
        if (!InCyclingCells(i % ScreenWidth, i / ScreenWidth) &&
            FrameBuffer[i] != screen[size_t(i)])
            return ::testing::AssertionFailure()
                   << "pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ") differs";
    return ::testing::AssertionSuccess();
}

void ExpectCyclingCells(const std::string& label, const std::string& state) {
    EXPECT_EQ(TextAt(23, 29, 10), label);
    EXPECT_EQ(TextAt(24, 29, 10), state);
    for (int i = 0; i < 10; ++i) {
        // "F9" in the hotkey colour, the rest of the text in the text colour.
        const int labelColour = label[size_t(i)] == ' ' ? -1 : i < 2 ? 9 : 15;
        EXPECT_EQ(TextColourAt(23, 29 + i), labelColour) << "column " << 29 + i;
        EXPECT_EQ(TextColourAt(24, 29 + i), state[size_t(i)] == ' ' ? -1 : 15)
            << "column " << 29 + i;
    }
}

TEST(CyclingCells, ShowTheCountAndWhetherTheRangesCycle) {
    RunKeys(FourToNine);
    const std::vector<uint8_t> before = ScreenSnapshot();
    const int row = TextRow(), column = TextColumn();
    const struct {
        std::string keys, label, state;
    } cases[] = {
        {"", "          ", "          "},
        {"<F7>", "F9 Cycling", "1 running "},
        {"<F7><F9>", "F9 Cycling", "1 paused  "},
        {"<F7><F9><F9>", "F9 Cycling", "1 running "},
        {"<F7>mmmmmmm<Right><F7>", "F9 Cycling", "2 running "},
        {"<F7>e<F9>", "F9 Cycling", "1 paused  "},
        {"<F7><F7>", "          ", "          "},
        {"<F7><F9><F7>", "          ", "          "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        RunKeys(FourToNine + c.keys);
        ExpectCyclingCells(c.label, c.state);
        if (c.keys.find_first_of("me") != std::string::npos)
            continue;
        // Nothing else on the screen, the text where it was.
        EXPECT_TRUE(SameOutsideCyclingCells(before));
        EXPECT_EQ(TextRow(), row);
        EXPECT_EQ(TextColumn(), column);
        EXPECT_EQ(TextColour(), 15);
        if (c.label == "          ") {
            EXPECT_EQ(ScreenSnapshot(), before) << "no range: the screen as without cycling";
        }
    }
}

// In the shape tools, at the prompts and while a message waits the keys do what they did
// before cycling: nothing, or what those places do with any key.
class CycleKeysElsewhere : public InTempDirectory {};

TEST_F(CycleKeysElsewhere, DoNothingInsideToolsAtPromptsAndWhileAMessageWaits) {
    struct Case {
        std::string withKeys, withInertKeys;
    };
    const Case cases[] = {
        {FourToNine + "a<F7><F8><F9><Esc>", FourToNine + "a<F1><F1><F1><Esc>"},
        {FourToNine + "<F7>b<F7><F8><F9>f<Enter>", FourToNine + "<F7>b<F1><F1><F1>f<Enter>"},
        {FourToNine + "<F7>ea<F9><Right><Enter>", FourToNine + "<F7>ea<F1><Right><Enter>"},
        {FourToNine + "<F7>sp<F7><F8><F9><Enter>", FourToNine + "<F7>sp<F1><F1><F1><Enter>"},
        {FourToNine + "x<F7><F9>n", FourToNine + "x<F1><F1>n"},
        {FourToNine + "lmissing<Enter><F7>", FourToNine + "lmissing<Enter><F1>"},
        {FourToNine + "<F7>elmissing<Enter><F9>", FourToNine + "<F7>elmissing<Enter><F1>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withKeys);
        RunKeys(c.withInertKeys);
        const std::vector<uint8_t> screen = ScreenSnapshot();
        const CycleRanges ranges = editor.cycleRanges;
        const int beeps = BeepCount(), steps = UndoableSteps();
        RunKeys(c.withKeys);
        EXPECT_EQ(ScreenSnapshot(), screen);
        EXPECT_EQ(editor.cycleRanges, ranges);
        EXPECT_EQ(editor.cyclingPaused, Off);
        EXPECT_EQ(BeepCount(), beeps);
        EXPECT_EQ(UndoableSteps(), steps);
    }
}

// The cells keep what they show through everything else that writes near them: a name that
// runs over the rows below the prompt, a failure message, the shape tools' redraws, undo.
TEST_F(CycleKeysElsewhere, TheCellsSurvivePromptsMessagesToolsAndUndo) {
    const std::string shown = FourToNine + "<F7><F9>";
    const std::string others[] = {
        "s a very long name that runs on over the rows of the screen below it, and further, and "
        "further on still<Esc><Enter>",
        "lmissing<Enter> ",
        "a<Right><Down>bf<Enter>",
        "emmm<Space><C-z><C-y>",
        "ss,t<Enter><Esc><Enter>",
    };
    for (const std::string& keys : others) {
        SCOPED_TRACE(keys);
        RunKeys(shown + keys);
        ExpectCyclingCells("F9 Cycling", "1 paused  ");
    }
}

// Undo and redo of F7 and F8 bring the ranges back, their cells with them.
TEST(CycleUndo, UndoesAndRedoesF7AndF8) {
    RunKeys(FourToNine);
    const std::vector<uint8_t> withoutRanges = ScreenSnapshot();
    RunKeys(FourToNine + "<F7><F8><F8>");
    ASSERT_EQ(UndoableSteps(), 3);
    const std::vector<uint8_t> withRange = ScreenSnapshot();
    RunKeys(FourToNine + "<F7><F8><F8><C-z>");
    EXPECT_EQ(editor.cycleRanges, (CycleRanges{1, {{4, 9, 20}}}));
    RunKeys(FourToNine + "<F7><F8><F8><C-z><C-z><C-z>");
    EXPECT_EQ(editor.cycleRanges, CycleRanges{});
    EXPECT_EQ(ScreenSnapshot(), withoutRanges);
    RunKeys(FourToNine + "<F7><F8><F8><C-z><C-z><C-z><C-y><C-y><C-y>");
    EXPECT_EQ(editor.cycleRanges, (CycleRanges{1, {{4, 9, 25}}}));
    EXPECT_EQ(ScreenSnapshot(), withRange);
    // F9 is no step: undo passes over it to the range.
    RunKeys(FourToNine + "<F7><F9><C-z>");
    EXPECT_EQ(editor.cycleRanges, CycleRanges{});
    EXPECT_EQ(editor.cyclingPaused, On);
}

// The clock moves a second at every poll, so the seconds since cycling last started count
// the polls since; every run of keys ends polling for one more.
void TickASecond() {
    SetHostMicroseconds(HostMicroseconds() + MicrosecondsPerSecond);
}

int64_t SecondsSinceCyclingStarted(const std::string& keys) {
    SetHostMicroseconds(0);
    SetPollObserver(TickASecond);
    RunKeys(keys);
    SetPollObserver(nullptr);
    return CyclingElapsedMicroseconds() / MicrosecondsPerSecond;
}

class CyclingStartsOver : public InTempDirectory {};

TEST_F(CyclingStartsOver, WhenTheRangesOrThePauseChangeAndNothingElse) {
    const std::string range = FourToNine + "<F7>";
    const std::string later = Repeat("q", 10);
    const std::string starting[] = {range, range + later + "<F8>", range + later + "<F7>",
                                    range + later + "<F9><F9>", range + later + "<C-z>",
                                    range + later + "<C-z><C-y>",
                                    // A palette load, whatever its ranges are.
                                    "sp<Enter>" + range + later + "lp<Enter>"};
    for (const std::string& keys : starting)
        EXPECT_EQ(SecondsSinceCyclingStarted(keys), 1) << keys;
    const std::string notStarting[] = {
        range + later + "<F9>", range + later + "n<F8>", range + later + "e<F7><F8>",
        range + later + "mm<Tab>i<Right>", range + later + "sp<Enter>"};
    for (const std::string& keys : notStarting)
        EXPECT_GT(SecondsSinceCyclingStarted(keys), 10) << keys;
}

// Three ranges, two rates and both directions, made with the keys: at every moment the
// screen's colours follow the rule, while the DAC keeps the palette as it is.
TEST(ShownPalette, FollowsTheRuleAtManyMomentsAndLeavesTheDacAlone) {
    SetHostMicroseconds(0);
    const std::string keys = FourToNine + "<F7>" + Repeat("m", 16) + Repeat("<Down>", 3) +
                             "<F7><F8><F8><F8>" + Repeat("m", 20) + Repeat("<Right>", 3) +
                             "<Down><Down><F7><F8>";
    RunKeys(keys);
    const CycleRanges ranges{3, {{4, 9, 10}, {20, 12, 50}, {40, 38, 20}}};
    ASSERT_EQ(editor.cycleRanges, ranges);
    const PaletteComponents palette = DacEntries();
    for (int64_t ms = 0; ms <= 2500; ms += 13) {
        SetHostMicroseconds(ms * 1000);
        PaletteComponents shown;
        ShownPaletteNow(shown);
        ASSERT_TRUE(shown == OraclePalette(palette, ranges, ms * 1000)) << "at " << ms << " ms";
    }
    EXPECT_TRUE(DacEntries() == DefaultPalette());
    // Paused, the screen shows the palette as it is.
    RunKeys(keys + "<F9>");
    SetHostMicroseconds(1234567);
    PaletteComponents shown;
    ShownPaletteNow(shown);
    EXPECT_TRUE(shown == DefaultPalette());
}

// Cycling is what the screen shows: long after it started, the DAC, the readout, a saved
// palette, a saved tile and Space see the palette and the tile as they are.
class NothingHeldCycles : public InTempDirectory {};

TEST_F(NothingHeldCycles, TheDacTheReadoutTheToolsAndTheFiles) {
    SetHostMicroseconds(0);
    // Colours 0 to 9 cycle, the black of the background among them.
    RunKeys("<Right><Down><F7>mmmm");
    SetHostMicroseconds(3'456'789);
    PaletteComponents shown;
    ShownPaletteNow(shown);
    ASSERT_FALSE(shown == DefaultPalette());
    ContinueKeys("sp<Enter><Space>e<Space>st<Enter>");
    EXPECT_TRUE(DacEntries() == DefaultPalette());
    EXPECT_EQ(ReadWholeFile("p"), Bytes(DefaultPalette().begin(), DefaultPalette().end()));
    EXPECT_EQ(editor.currentColour, 9) << "Space takes the entry, not the colour it shows";
    EXPECT_EQ(TextAt(20, 24, 16), " 9, 21, 21, 63  ");
    const Bytes tile = ReadWholeFile("t");
    ASSERT_EQ(tile.size(), 404u);
    EXPECT_EQ(tile[4], 9);
}

// What the rests of the window and the page come to: never past the next step.
TEST(ShownPalette, RestsEndByTheNextStep) {
    SetHostMicroseconds(0);
    RunKeys(FourToNine + "<F7><F8><F8><F8>"); // rate 50: a step every 20 ms
    EXPECT_EQ(RestBeforeNextCycleStep(1000), 20);
    SetHostMicroseconds(19'001);
    EXPECT_EQ(RestBeforeNextCycleStep(1000), 1);
    SetHostMicroseconds(20'000);
    EXPECT_EQ(RestBeforeNextCycleStep(1000), 20);
    EXPECT_EQ(RestBeforeNextCycleStep(10), 10);
    RunKeys(FourToNine + "<F7><F8><F8><F8><F9>");
    EXPECT_EQ(RestBeforeNextCycleStep(1000), 1000) << "paused";
    RunKeys("");
    EXPECT_EQ(RestBeforeNextCycleStep(50), 50) << "no range";
}

} // namespace
