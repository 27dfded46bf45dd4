// Undo and redo at the main loop: every step undone shows the document as loading the
// one from before the step would, redo gives back the screen from before the undo, and
// the keys are no commands anywhere but at the main loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cycling/cycle_file.h"
#include "editor_harness.h"
#include "file_test_support.h"
#include "files/palette_files.h"
#include "files/picture_files.h"
#include "history/history.h"
#include "history_checks.h"

namespace {

// One pass of the main loop: a key, or a shape tool from its key to Enter or Esc, or a
// prompt from its key to the end of the name (and the key a failure message waits for).
using Action = std::string;

const char* const fileNames[] = {"t1", "t2", "p1", "p2", "new", "gone"};

std::string Pick(std::mt19937& random, const std::vector<std::string>& choices) {
    return choices[random() % choices.size()];
}

// Keys that mean something inside the shape tools, Ctrl+Z and Ctrl+Y among them.
std::string ShapeToolKeys(std::mt19937& random, bool circle) {
    // Not "l" or "s": in PaletteMode they open a prompt inside the tool, in EditMode the
    // name typed after them would be keys of the tool, so the pass would end elsewhere.
    static const std::vector<std::string> common = {
        "<Up>", "<Down>", "<Left>", "<Right>", "<Right>", "<Down>", "i",    "m",      "n",
        "c",    "e",      "<Tab>",  "<Space>", "<C-z>",   "<C-y>",  "<F5>", "<C-Up>", "<F7>"};
    std::string keys;
    for (int n = int(random() % 7); n > 0; --n)
        keys += random() % 3 ? Pick(random, common)
                : circle     ? Pick(random, {"+", "+", "-", "f"})
                             : Pick(random, {"b", "f"});
    return keys + (random() % 4 ? "<Enter>" : "<Esc>");
}

Action RandomAction(std::mt19937& random) {
    static const std::vector<std::string> singleKeys = {
        "<Up>",   "<Down>", "<Left>", "<Right>", "<Space>",  "<Space>",  "<Space>",  "<Space>",
        "i",      "I",      "m",      "n",       "n",        "M",        "c",        "e",
        "e",      "E",      "<Tab>",  "d",       "r",        "r",        "w",        "<Enter>",
        "<Esc>",  "q",      "<F1>",   "<C-Up>",  "<C-Down>", "<C-Home>", "<Ins>",    "<Del>",
        "<Home>", "<End>",  "<PgUp>", "<PgDn>",  "<F5>",     "<F6>",     "<C-PgUp>", "<C-PgDn>",
        "<F7>",   "<F7>",   "<F8>",   "<F9>"};
    switch (random() % 14) {
    case 0:
        return "a" + ShapeToolKeys(random, false);
    case 1:
        return "b" + ShapeToolKeys(random, true);
    case 2:
    case 3: {
        // Loads and saves, in whichever mode is in force; a failed load's message takes the
        // "q", after a load that worked it is a key of its own pass.
        const std::string name = fileNames[random() % 6];
        if (random() % 3 == 0)
            return name == "gone" ? "l<Enter>" : "s" + name + "<Enter>";
        return "l" + (random() % 8 ? name : std::string()) + (random() % 6 ? "" : "<C-z>") +
               "<Enter>q";
    }
    case 4:
        return "x" + Pick(random, {"", "q", "<C-z>", "<C-y>", "<Esc>"}) + "n";
    case 5:
    case 6:
        return Pick(random, {"<C-z>", "<C-z>", "<C-y>"});
    default:
        return Pick(random, singleKeys);
    }
}

std::string Joined(const std::vector<Action>& actions, size_t count) {
    std::string keys;
    for (size_t i = 0; i < count; ++i)
        keys += actions[i];
    return keys;
}

bool IsHistoryKey(const Action& action) {
    return action == "<C-z>" || action == "<C-y>";
}

class HistoryScripts : public InTempDirectory {
  protected:
    // The files every run starts with: two tiles, one of them short, and two palettes, one
    // with bytes past 63 and one short.
    void ResetFiles() {
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            std::filesystem::remove_all(entry.path());
        std::mt19937 random(99);
        Bytes tile(404);
        for (uint8_t& b : tile)
            b = uint8_t(random());
        tile[0] = tile[2] = 20;
        tile[1] = tile[3] = 0;
        WriteWholeFile("t1", tile);
        WriteWholeFile("t2", Bytes(tile.begin(), tile.begin() + 100));
        Bytes palette(768);
        for (uint8_t& b : palette)
            b = uint8_t(random());
        WriteWholeFile("p1", palette);
        WriteWholeFile("p2", {63, 0, 0, 0, 63, 0});
    }

    // The screen after saving the document as it was and loading it back.
    Shown AfterLoading(const Document& document) {
        WriteWholeFile("before.tile", document.tile);
        WriteWholeFile("before.pal", document.palette);
        std::filesystem::remove("before.pal.cycles");
        if (document.ranges.count > 0) {
            const std::string text = FormatCycleFile(document.ranges);
            WriteWholeFile("before.pal.cycles", Bytes(text.begin(), text.end()));
        }
        RunRoutine<LoadPicture>("before.tile<Enter>");
        EXPECT_TRUE(finished);
        RunRoutine<LoadPalette>("before.pal<Enter>");
        EXPECT_TRUE(finished);
        return ShownNow();
    }

    void CheckScript(const std::vector<Action>& actions);
};

void HistoryScripts::CheckScript(const std::vector<Action>& actions) {
    // Which actions are steps: those after which the document differs.
    ResetFiles();
    RunKeys("");
    std::vector<bool> isStep;
    for (const Action& action : actions) {
        const Document before = CurrentDocument();
        ASSERT_EQ(ContinueKeys(action), RunOutcome::Idle) << action;
        isStep.push_back(!IsHistoryKey(action) && CurrentDocument() != before);
        ASSERT_TRUE(HistoryIsConsistent()) << action;
    }

    // Undoing every step gives back the start document; redoing them all, the last one.
    const Document last = CurrentDocument();
    const int steps = UndoableSteps();
    const int beeps = BeepCount();
    ContinueKeys(Repeat("<C-z>", steps));
    EXPECT_EQ(BeepCount(), beeps);
    EXPECT_TRUE(CurrentDocument() == StartDocument());
    ContinueKeys("<C-z>");
    EXPECT_EQ(BeepCount(), beeps + 1);
    ContinueKeys(Repeat("<C-y>", steps));
    EXPECT_TRUE(CurrentDocument() == last);

    for (size_t k = 0; k < actions.size(); ++k) {
        if (!isStep[k])
            continue;
        const std::string before = Joined(actions, k);
        SCOPED_TRACE("step " + actions[k] + " after " + before);

        ResetFiles();
        RunKeys(before);
        const Document saved = CurrentDocument();
        ContinueKeys(actions[k]);
        const Shown afterStep = ShownNow();
        const Shown loaded = AfterLoading(saved);

        ResetFiles();
        RunKeys(before + actions[k]);
        const int beepsBefore = BeepCount();
        ContinueKeys("<C-z>");
        EXPECT_TRUE(SameEverything(ShownNow(), loaded));
        ContinueKeys("<C-y>");
        EXPECT_TRUE(SameScreenAndDocument(ShownNow(), afterStep));
        EXPECT_EQ(BeepCount(), beepsBefore);

        // After an undo, a new step leaves nothing to redo.
        ResetFiles();
        RunKeys(before + "<C-z>");
        const Document undone = CurrentDocument();
        ContinueKeys(actions[k]);
        if (CurrentDocument() != undone) {
            const Shown afterNewStep = ShownNow();
            const int beepsThen = BeepCount();
            ContinueKeys("<C-y>");
            EXPECT_TRUE(SameEverything(ShownNow(), afterNewStep));
            EXPECT_EQ(BeepCount(), beepsThen + 1);
        }
        if (HasFailure())
            return;
    }
}

TEST_F(HistoryScripts, EveryStepUndoneShowsTheDocumentAsLoadingItBackWould) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::vector<Action> actions;
        for (int i = 0; i < 60; ++i)
            actions.push_back(RandomAction(random));
        CheckScript(actions);
        if (HasFailure())
            return;
    }
}

// Which passes are steps: one for each pass that changed the document, none for a pass
// that left it as it was.
struct StepCountCase {
    const char* situation;
    const char* keys;
    int steps;
};

void PrintTo(const StepCountCase& steps, std::ostream* out) {
    *out << steps.situation;
}

const StepCountCase stepCountCases[] = {
    {"draw with the colour already there", "e<Space>", 0},
    {"draw", "em<Space>", 1},
    {"draw twice on one pixel", "em<Space><Space>", 1},
    {"replace", "emr<Space>", 1},
    {"dropper", "emd<Space>", 0},
    {"tile inversion", "ei", 1},
    {"palette inversion twice", "ii", 2},
    {"line applied", "ema<Right><Right><Down>m<Enter>", 1},
    {"box cancelled", "ema<Right><Down>bf<Esc>", 0},
    {"circle applied", "emb++f<Enter>", 1},
    {"line with the other endpoint moved", "ema<Right>s<Down><Enter>", 1},
    {"palette inverted inside a cancelled tool", "a<Right>i<Esc>", 1},
    {"palette loaded inside a cancelled tool", "sp<Enter>ia<Space>lp<Enter><Esc>", 2},
    {"load of the tile already there", "est<Enter>elt<Enter>", 0},
    {"load of another tile", "est<Enter>em<Space>lt<Enter>", 2},
    {"palette load of the palette already there", "sp<Enter>lp<Enter>", 0},
    {"a cycle range added", "m<Down><Down><F7>", 1},
    {"a range added, re-rated twice and removed", "m<Down><Down><F7><F8><F8><F7>", 4},
    {"cycling paused and resumed", "m<Down><Down><F7><F9><F9>", 1},
    {"a range added inside a cancelled tool", "m<Down><Down>a<F7><Esc>", 0},
    {"palette with its ranges loaded over no ranges", "m<Down><Down><F7>sp<Enter><F7>lp<Enter>", 3},
    {"failed load", "emlgone<Enter>q", 0},
    {"keys that change no document", "mdrw<Tab>c<Up><Left>xqnea<Esc>b<Esc>", 0},
};

class StepCounts : public InTempDirectory, public ::testing::WithParamInterface<StepCountCase> {};

TEST_P(StepCounts, OneStepForEachPassThatChangedTheDocument) {
    const StepCountCase& c = GetParam();
    RunKeys(c.keys);
    EXPECT_EQ(UndoableSteps(), c.steps);
    EXPECT_EQ(RedoableSteps(), 0);
    ContinueKeys(Repeat("<C-z>", c.steps));
    EXPECT_TRUE(CurrentDocument() == StartDocument());
    EXPECT_EQ(BeepCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Passes, StepCounts, ::testing::ValuesIn(stepCountCases),
                         [](const auto& info) { return TestName(info.param.situation); });

// With nothing to undo or redo the key beeps and the screen stays as it was.
TEST(HistoryKeys, BeepWithNothingToUndoOrRedo) {
    for (const char* keys : {"", "e", "em<Space><C-z>", "em<Space>i<Tab>"}) {
        for (const std::string key : {"<C-z>", "<C-y>"}) {
            RunKeys(keys);
            ContinueKeys(Repeat(key, key == "<C-z>" ? UndoableSteps() : RedoableSteps()));
            const Shown before = ShownNow();
            const int beeps = BeepCount();
            ContinueKeys(key);
            EXPECT_EQ(BeepCount(), beeps + 1) << keys << key;
            EXPECT_TRUE(SameEverything(ShownNow(), before)) << keys << key;
        }
    }
}

// Undo touches the document alone: the cursors, the colour, the mode, the tool and the
// shape options stay as the later keys left them.
TEST(HistoryKeys, UndoAndRedoLeaveTheRestOfTheStateAlone) {
    RunKeys("emmm<Space>ab<Right><Right>f<Enter>b+++<Esc>i" + CursorTo(5, 7) +
            "r<Tab><Right><Down>nn<Tab>");
    const int steps = UndoableSteps();
    ASSERT_EQ(steps, 3);
    const Document last = CurrentDocument();
    const std::string state = StateText();
    ContinueKeys(Repeat("<C-z>", steps));
    EXPECT_EQ(StateText(), state);
    EXPECT_TRUE(CurrentDocument() == StartDocument());
    ContinueKeys(Repeat("<C-y>", steps));
    EXPECT_EQ(StateText(), state);
    EXPECT_TRUE(CurrentDocument() == last);
    // Undo and redo are no steps themselves.
    EXPECT_EQ(UndoableSteps(), steps);
    EXPECT_EQ(RedoableSteps(), 0);
}

// Ctrl+Z and Ctrl+Y where the main loop does not poll do what any key without a meaning
// there does: nothing in a shape tool or at the quit prompt, a beep at the name prompt,
// and a failure message takes them as the key it waits for.
struct ElsewhereCase {
    const char* situation;
    const char* withKey;
    const char* withInertKey; // the same with a key that means nothing there either
};

void PrintTo(const ElsewhereCase& elsewhere, std::ostream* out) {
    *out << elsewhere.situation;
}

const ElsewhereCase elsewhereCases[] = {
    {"in the line tool", "em<Space>a<Right><C-z><Right><C-y><Enter>",
     "em<Space>a<Right><C-b><Right><C-b><Enter>"},
    {"in the line tool in palette mode", "em<Space>ca<C-z>i<C-y><Esc>",
     "em<Space>ca<F1>i<F1><Esc>"},
    {"in the circle tool", "em<Space>b+<C-z>+<C-y>f<Esc>", "em<Space>b+<C-b>+<C-b>f<Esc>"},
    {"at the quit prompt", "em<Space>x<C-z><C-y>n", "em<Space>xqqn"},
    {"at a picture name prompt", "em<Space>sab<C-z>c<C-y><Enter>",
     "em<Space>sab<C-b>c<C-b><Enter>"},
    {"at a palette name prompt", "sp<Enter>ilp<C-z><Enter>", "sp<Enter>ilp<C-b><Enter>"},
    {"while a failure message waits", "em<Space>lgone<Enter><C-z>", "em<Space>lgone<Enter>q"},
    {"while a palette failure message waits", "ilgone<Enter><C-y>", "ilgone<Enter>q"},
};

class HistoryKeysElsewhere : public InTempDirectory,
                             public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(HistoryKeysElsewhere, DoWhatAKeyWithoutAMeaningThereDoes) {
    const ElsewhereCase& c = GetParam();
    RunKeys(c.withInertKey);
    const Shown inert = ShownNow();
    const int inertBeeps = BeepCount();
    const int steps = UndoableSteps();
    const Bytes files = ReadWholeFile("abc");
    std::filesystem::remove("abc");

    RunKeys(c.withKey);
    EXPECT_TRUE(SameEverything(ShownNow(), inert));
    EXPECT_EQ(BeepCount(), inertBeeps);
    EXPECT_EQ(UndoableSteps(), steps);
    EXPECT_EQ(RedoableSteps(), 0);
    EXPECT_EQ(ReadWholeFile("abc"), files);
}

INSTANTIATE_TEST_SUITE_P(Places, HistoryKeysElsewhere, ::testing::ValuesIn(elsewhereCases),
                         [](const auto& info) { return TestName(info.param.situation); });

// The case in the middle of the others: an undo that needs the tile views and the
// readouts redrawn, seen on the screen itself.
TEST(HistoryKeys, UndoOfADrawShowsTheOldPixelInBothViewsAndTheReadout) {
    RunKeys("e" + Repeat("m", 7) + CursorTo(3, 2) + "<Space><C-z>");
    EXPECT_EQ(ScreenPixel(124 + 3, 22 + 2), 0);
    EXPECT_EQ(ScreenPixel(21 + 15, 21 + 10), 0);
    EXPECT_EQ(TextAt(7, 17, 11), "3, 2, 0    ");
    ContinueKeys("<C-y>");
    EXPECT_EQ(ScreenPixel(124 + 3, 22 + 2), 7);
    EXPECT_EQ(ScreenPixel(24 + 15, 24 + 10), 7);
    EXPECT_EQ(TextAt(7, 17, 11), "3, 2, 7    ");
}

TEST(HistoryKeys, UndoOfAPaletteInversionShowsTheOldReadout) {
    RunKeys(Repeat("<Right>", 5) + "<Space>i");
    EXPECT_EQ(TextAt(20, 24, 16), " 40, 0, 63, 63  ");
    ContinueKeys("<C-z>");
    EXPECT_EQ(TextAt(20, 24, 16), " 40, 63, 0, 0   ");
    EXPECT_TRUE(CurrentDocument() == StartDocument());
}

} // namespace
