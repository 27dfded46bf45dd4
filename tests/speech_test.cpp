// The screen in words: the editor run on the script host with the words taken at every
// poll, as the replay tool takes them, so each key's lines follow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "shell/main_loop.h"
#include "speech/speech.h"

namespace {

using Lines = std::vector<std::string>;

Lines heard;
Lines stateAtLastPoll;

void Listen() {
    for (const std::string& line : SpokenChanges())
        heard.push_back(line);
    stateAtLastPoll = WholeStateInWords();
}

// Every line the run said, from the opening on.
Lines Hear(const std::string& script) {
    heard.clear();
    stateAtLastPoll.clear();
    SetPollObserver(Listen);
    RunKeys(script);
    SetPollObserver(nullptr);
    return heard;
}

// The lines said for `keys` alone, once `setup` has run and said its own.
Lines HearAfter(const std::string& setup, const std::string& keys) {
    const Lines before = Hear(setup);
    const Lines all = Hear(setup + keys);
    EXPECT_GE(all.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), all.begin()))
        << "the same keys said something else";
    return Lines(all.begin() + std::ptrdiff_t(std::min(before.size(), all.size())), all.end());
}

const std::string Black = "colour 0, red 0, green 0, blue 0";

struct SpokenCase {
    const char* name;
    std::string setup, keys;
    Lines lines;
};

void PrintTo(const SpokenCase& c, std::ostream* out) {
    *out << c.name;
}

class SpokenAfterKeys : public ::testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenAfterKeys, SayWhatChangedOnceEach) {
    const SpokenCase& c = GetParam();
    EXPECT_EQ(HearAfter(c.setup, c.keys), c.lines) << "keys: " << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Speech, SpokenAfterKeys,
    ::testing::Values(
        SpokenCase{"ModesAndPixelTools",
                   "",
                   "erd<Tab>w",
                   {"Edit mode", "Tool: Replace", "Tool: Dropper", "Palette mode", "Tool: Draw"}},
        // Reprinted marks, a mode already in force, keys no handler owns, a component at its
        // limit (a beep) and an undo with nothing to undo.
        SpokenCase{"KeysThatChangeNothingSayNothing",
                   "e",
                   "eddd<Enter><Esc>q<F1><Del><End><PgDn><C-z>w",
                   {"Tool: Dropper", "Tool: Draw"}},
        SpokenCase{"LineToolWithItsOptions",
                   "",
                   "abfb<Esc>a",
                   {"Line tool: Box off, Fill off", "Box on", "Fill on", "Box off", "Fill off",
                    "Line tool ended", "Line tool: Box off, Fill off"}},
        SpokenCase{"LineToolKeepsItsOptionsForNextTime",
                   "af<Esc>",
                   "a<Esc>",
                   {"Line tool: Box on, Fill on", "Line tool ended"}},
        // The radius shows only as the size of the preview; "-" at 0 changes nothing.
        SpokenCase{"CircleToolWithFillAndRadius",
                   "",
                   "b-++-f<Esc>",
                   {"Circle tool: Fill off, radius 0", "Radius 1", "Radius 2", "Radius 1",
                    "Fill on", "Circle tool ended"}},
        SpokenCase{"ShapeAppliedUnderTheCursorChangesItsReadout",
                   "em",
                   "b<Enter>",
                   {"Circle tool: Fill off, radius 0", "Circle tool ended",
                    "Cursor 0, 0: colour 1, red 0, green 0, blue 42"}},
        SpokenCase{"TileCursorMovesWrapping",
                   "e",
                   "<Left><Up>",
                   {"Cursor 19, 0: " + Black, "Cursor 19, 19: " + Black}},
        // The components come from the palette as it is after the edit.
        SpokenCase{"TileCursorAfterAPaletteEdit",
                   "mme<Space>",
                   "<Ins><Ins><Right><Left>",
                   {"Current colour 2, red 1, green 42, blue 0",
                    "Current colour 2, red 2, green 42, blue 0", "Cursor 1, 0: " + Black,
                    "Cursor 0, 0: colour 2, red 2, green 42, blue 0"}},
        SpokenCase{"PaletteCursorAndTakingItsColour",
                   "",
                   "<Right><Up><Space>",
                   {"Palette cursor 1, 0: colour 8, red 21, green 21, blue 21",
                    "Palette cursor 1, 7: colour 15, red 63, green 63, blue 63",
                    "Current colour 15, red 63, green 63, blue 63"}},
        SpokenCase{"ArrowsInEditModeLeaveThePaletteCursor",
                   "e",
                   "<Right>c<Right>",
                   {"Cursor 1, 0: " + Black, "Palette mode",
                    "Palette cursor 1, 0: colour 8, red 21, green 21, blue 21"}},
        // The readout keeps the components it showed until it is written again.
        SpokenCase{"PaletteInvertedAndTheReadoutRewritten",
                   "",
                   "i",
                   {"Current colour 0, red 63, green 63, blue 63"}},
        SpokenCase{"PromptAndWhatIsTypedAtIt",
                   "",
                   "sgr<Backspace>a b<Esc><Enter>",
                   {"Palette Name:", "g", "r", "Deleted r", "a", "space", "b", "Deleted ga b",
                    "Prompt closed"}},
        SpokenCase{"ALineChangedInsideIsSaidWhole",
                   "esabc",
                   "<Home>x<End><Right><Esc><Enter>",
                   {"Picture Name: xbc", "space", "Deleted xbc", "Prompt closed"}},
        SpokenCase{
            "RedoFromStartAboveThePromptAskedAgain",
            "",
            "sa,b<Enter><Enter>",
            {"Palette Name:", "a", ",", "b", "Redo from start", "Palette Name:", "Prompt closed"}},
        // The line runs over the colour readout, which is put back unchanged and not said.
        SpokenCase{"ALongLineOverTheReadout",
                   "s" + std::string(60, 'w'),
                   "<Esc><Enter>",
                   {"Deleted " + std::string(60, 'w'), "Prompt closed"}},
        SpokenCase{"QuitQuestionAndThatItWent",
                   "e",
                   "xqn",
                   {"Quit - Are you sure? [y/n]", "Question closed"}},
        // The grab tool as a tool with its size, the cursor on its moving corner; the brush
        // it takes as a setting.
        SpokenCase{"GrabToolAndTheBrushItTakes",
                   "e",
                   "g<Right><Down><Enter>",
                   {"Grab tool: size 1x1", "Size 2x1", "Cursor 1, 0: " + Black, "Size 2x2",
                    "Cursor 1, 1: " + Black, "Grab tool ended", "Cursor 0, 0: " + Black,
                    "Brush: 2x2"}},
        SpokenCase{"ABrushOfTheSameSizeAgainSaysNothingNew",
                   "e<C-c>",
                   "<C-c>g<Esc>",
                   {"Grab tool: size 1x1", "Grab tool ended"}},
        // A line long enough to run over the brush's cells is no brush.
        SpokenCase{"ALongLineOverTheBrushCells",
                   "e<C-c>s" + std::string(150, 'w'),
                   "<Esc><Enter>",
                   {"Deleted " + std::string(150, 'w'), "Prompt closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

class SpeechInAFolder : public InTempDirectory {};

TEST_F(SpeechInAFolder, FailureMessageUntilAKeyTakesIt) {
    EXPECT_EQ(HearAfter("e", "lnone<Enter>q"),
              (Lines{"Picture Name:", "n", "o", "n", "e", "File not found", "Message closed"}));
    EXPECT_EQ(HearAfter("", "snone/x<Enter> "), (Lines{"Palette Name:", "n", "o", "n", "e", "/",
                                                       "x", "Path not found", "Message closed"}));
}

TEST(Speech, TheOpeningSaysAllThatShows) {
    EXPECT_EQ(Hear(""),
              (Lines{"20x20 Tesselcraft", "Palette mode", "Tool: Draw", "Cursor 0, 0: " + Black,
                     "Palette cursor 0, 0: " + Black, "Current " + Black}));
    // A start afresh says it all again.
    EXPECT_EQ(Hear("").size(), 6u);
}

struct StateCase {
    const char* name;
    std::string keys;
    Lines lines;
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeState : public ::testing::TestWithParam<StateCase> {};

// Taken at the editor's last poll, where it waits for the next key.
TEST_P(WholeState, SaysEverythingTheScreenShows) {
    Hear(GetParam().keys);
    EXPECT_EQ(stateAtLastPoll, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Speech, WholeState,
    ::testing::Values(
        StateCase{"PaletteMode",
                  "<Left>mm",
                  {"Palette mode", "Tool: Draw", "Cursor 0, 0: " + Black,
                   "Palette cursor 31, 0: colour 248, red 0, green 0, blue 0",
                   "Current colour 2, red 0, green 42, blue 0", "Repeat off", "Symmetry off",
                   "Cycling off"}},
        StateCase{"EditModeWithADrawnPixel",
                  "mme<Right><Space>r",
                  {"Edit mode", "Tool: Replace", "Cursor 1, 0: colour 2, red 0, green 42, blue 0",
                   "Palette cursor 0, 0: " + Black, "Current colour 2, red 0, green 42, blue 0",
                   "Repeat off", "Symmetry off", "Cycling off"}},
        StateCase{"InsideTheLineTool",
                  "eab<Down>",
                  {"Edit mode", "Line tool: Box on, Fill off", "Cursor 0, 1: " + Black,
                   "Palette cursor 0, 0: " + Black, "Current " + Black, "Repeat off",
                   "Symmetry off", "Cycling off"}},
        StateCase{"InsideTheCircleToolInPaletteMode",
                  "b+++f<Down>",
                  {"Palette mode", "Circle tool: Fill on, radius 3", "Cursor 0, 0: " + Black,
                   "Palette cursor 0, 1: colour 1, red 0, green 0, blue 42", "Current " + Black,
                   "Repeat off", "Symmetry off", "Cycling off"}},
        StateCase{"AtThePrompt",
                  "esgrass",
                  {"Edit mode", "Tool: Draw", "Cursor 0, 0: " + Black,
                   "Palette cursor 0, 0: " + Black, "Current " + Black, "Repeat off",
                   "Symmetry off", "Cycling off", "Picture Name: grass"}},
        StateCase{"WithABrush",
                  "e<C-c>",
                  {"Edit mode", "Tool: Draw", "Cursor 0, 0: " + Black,
                   "Palette cursor 0, 0: " + Black, "Current " + Black, "Repeat off",
                   "Symmetry off", "Brush: 20x20", "Cycling off"}},
        StateCase{"InsideTheGrabTool",
                  "eg<Right>",
                  {"Edit mode", "Grab tool: size 2x1", "Cursor 1, 0: " + Black,
                   "Palette cursor 0, 0: " + Black, "Current " + Black, "Repeat off",
                   "Symmetry off", "Cycling off"}},
        StateCase{"AtTheQuitQuestion",
                  "x",
                  {"Palette mode", "Tool: Draw", "Cursor 0, 0: " + Black,
                   "Palette cursor 0, 0: " + Black, "Current " + Black, "Repeat off",
                   "Symmetry off", "Cycling off", "Quit - Are you sure? [y/n]"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The repeat and symmetry settings show in cells the start screen leaves blank: their label
// and under it the name, both blank for none. Printed here as they will be shown.
TEST(Speech, RepeatAndSymmetryRows) {
    StartEditor();
    SpokenChanges();
    const auto show = [](int row, std::string_view label, std::string_view name) {
        Locate(row, 29);
        PrintText(label, false);
        Locate(row + 1, 29);
        PrintText(name, false);
    };
    show(13, "T Repeat", "brick     ");
    EXPECT_EQ(SpokenChanges(), Lines{"Repeat: brick"});
    EXPECT_EQ(SpokenChanges(), Lines{});
    show(13, "T Repeat", "half-drop ");
    show(15, "K Symmetry", "four-way  ");
    EXPECT_EQ(SpokenChanges(), (Lines{"Repeat: half-drop", "Symmetry: four-way"}));
    const Lines state = WholeStateInWords();
    ASSERT_EQ(state.size(), 8u);
    EXPECT_EQ(state[5], "Repeat: half-drop");
    EXPECT_EQ(state[6], "Symmetry: four-way");
    show(13, Spaces(8), Spaces(10));
    EXPECT_EQ(SpokenChanges(), Lines{"Repeat off"});
    show(15, Spaces(10), "eight-way ");
    EXPECT_EQ(SpokenChanges(), Lines{"Symmetry off"}) << "a name without its label is no setting";
}

// The cycling cells are said as they change. They share their rows with a long name typed
// at a prompt, which says what is typed and nothing of the cycling, the cells' text
// included, while the whole state goes on saying the cycling as it was.
TEST(Speech, TheCyclingIsSaidAsItsCellsChange) {
    const std::string range = "mmmm<Right><Down><F7>";
    EXPECT_EQ(HearAfter("mmmm<Right><Down>", "<F7>"), Lines{"Cycling: 1 running"});
    EXPECT_EQ(HearAfter(range, "<F9>"), Lines{"Cycling: 1 paused"});
    EXPECT_EQ(HearAfter(range + "<F9>", "<F7>"), Lines{"Cycling off"});
    EXPECT_EQ(HearAfter(range, "<F8>"), Lines{}) << "the cells did not change";
    const std::string name(200, 'a');
    const Lines typing = HearAfter(range + "s", name);
    EXPECT_EQ(typing, Lines(200, "a"));
    EXPECT_NE(std::find(stateAtLastPoll.begin(), stateAtLastPoll.end(), "Cycling: 1 running"),
              stateAtLastPoll.end());
    EXPECT_EQ(HearAfter(range + "s" + name, "<Esc><Enter>"),
              (Lines{"Deleted " + name, "Prompt closed"}));
}

class SpeechOfRecovery : public InTempDirectoryWithStateFolder {};

// The restored screen is put back as pixels; its words are read back from them.
TEST_F(SpeechOfRecovery, RestoreQuestionThenTheRestoredScreen) {
    ASSERT_EQ(RunKeys("mme<Right><Space>r"), RunOutcome::Idle);
    const Lines opening = Hear("");
    ASSERT_EQ(opening.size(), 7u);
    EXPECT_EQ(opening[1], "Restore unsaved tile? [y/n]");
    EXPECT_EQ(HearAfter("", "qy"), (Lines{"Question closed", "Edit mode", "Tool: Replace",
                                          "Cursor 1, 0: colour 2, red 0, green 42, blue 0",
                                          "Current colour 2, red 0, green 42, blue 0"}));
    // The restored session left its own file; "n" removes it and says only that the
    // question went.
    EXPECT_EQ(HearAfter("", "n"), Lines{"Question closed"});
}

} // namespace
