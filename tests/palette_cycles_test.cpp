// The palette's cycle ranges in NAME.cycles beside the palette file: written by S while the
// palette has ranges and removed while it has none, read by L, and refused when damaged
// while the palette itself still loads; the whole-file replacement underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "history_checks.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "shell/editor_state.h"

namespace {

namespace fs = std::filesystem;

// Two ranges: 4 up to 9 at 20 steps a second, then 20 down to 12 at 10.
const std::string TwoRanges =
    "mmmm<Right><Down><F7><F8>" + Repeat("m", 16) + "<Down><Down><Down><F7>";
const CycleRanges TwoRangesHeld{2, {{4, 9, 20}, {20, 12, 10}}};

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::vector<std::string> FilesHere(const std::string& folder = ".") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PaletteCycles : public InTempDirectory {};

TEST_F(PaletteCycles, SavingWritesTheRangesBesideThePaletteInTheOrderMarked) {
    RunKeys(TwoRanges + "slava.pal<Enter>");
    EXPECT_EQ(ReadWholeFile("lava.pal"), DacBytes()) << "the palette as it is, not as shown";
    EXPECT_EQ(ReadWholeFile("lava.pal.cycles"), Text("4 9 20\n20 12 10\n"));
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"lava.pal", "lava.pal.cycles"}))
        << "nothing staged is left behind";
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));
    // A shorter set replaces the file whole.
    RunKeys(TwoRanges + "<F7>slava.pal<Enter>");
    EXPECT_EQ(ReadWholeFile("lava.pal.cycles"), Text("4 9 20\n"));
}

// The cycle file is written as the palette beside it is: through a link, into the file it
// leads to, and with the permissions that file had.
TEST_F(PaletteCycles, ACycleFileThatIsALinkStaysALinkAndOneKeepsItsPermissions) {
    fs::create_directories("work");
    fs::create_directories("shared");
    WriteWholeFile("shared/lava.cycles", Text("1 2 5\n"));
    // Relative to the link's own folder, not to the editor's.
    fs::create_symlink("../shared/lava.cycles", "work/lava.pal.cycles");
    RunKeys(TwoRanges + "swork/lava.pal<Enter>");
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));
    ASSERT_TRUE(fs::is_symlink("work/lava.pal.cycles"));
    EXPECT_EQ(fs::read_symlink("work/lava.pal.cycles"), "../shared/lava.cycles");
    EXPECT_EQ(ReadWholeFile("shared/lava.cycles"), Text("4 9 20\n20 12 10\n"));
    EXPECT_EQ(FilesHere("shared"), std::vector<std::string>{"lava.cycles"})
        << "nothing staged is left behind";
    EXPECT_EQ(FilesHere("work"), (std::vector<std::string>{"lava.pal", "lava.pal.cycles"}));
    RunKeys("lwork/lava.pal<Enter>");
    EXPECT_EQ(editor.cycleRanges, TwoRangesHeld) << "loaded back through the link";
    // Without ranges the link goes, and the file it led to, which another palette's link
    // may share, stays as it was.
    RunKeys("swork/lava.pal<Enter>");
    EXPECT_FALSE(fs::exists(fs::symlink_status("work/lava.pal.cycles")));
    EXPECT_EQ(ReadWholeFile("shared/lava.cycles"), Text("4 9 20\n20 12 10\n"));
    RunKeys("lwork/lava.pal<Enter>");
    EXPECT_EQ(editor.cycleRanges.count, 0) << "no ranges brought back";

    // Bits a umask would take away, and bits it would add back.
    for (const fs::perms kept :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
              fs::perms::group_write | fs::perms::others_read}) {
        SCOPED_TRACE(int(kept));
        WriteWholeFile("p.cycles", Text("1 2 5\n"));
        fs::permissions("p.cycles", kept);
        RunKeys(TwoRanges + "sp<Enter>");
        EXPECT_EQ(ReadWholeFile("p.cycles"), Text("4 9 20\n20 12 10\n"));
        EXPECT_EQ(fs::status("p.cycles").permissions(), kept);
    }
}

TEST_F(PaletteCycles, WithoutRangesSavingIsAsBeforeAndTakesAwayAnOldCycleFile) {
    RunKeys("sp<Enter>");
    EXPECT_EQ(FilesHere(), std::vector<std::string>{"p"});
    EXPECT_EQ(ReadWholeFile("p").size(), 768u);
    WriteWholeFile("p.cycles", Text("1 2 5\n"));
    WriteWholeFile("p", Bytes(1000, 7));
    RunKeys("isp<Enter>");
    EXPECT_EQ(FilesHere(), std::vector<std::string>{"p"}) << "its ranges went with the palette";
    EXPECT_EQ(ReadWholeFile("p").size(), 1000u) << "the palette file is never shortened";
}

TEST_F(PaletteCycles, LoadingTakesTheRangesBesideThePaletteOrNone) {
    WriteWholeFile("ramp", RampPalette());
    WriteWholeFile("ramp.cycles", Text("4 9 20\r\n\n20 12 10\n"));
    RunKeys("lramp<Enter>");
    EXPECT_EQ(DacBytes(), RampPalette());
    EXPECT_EQ(editor.cycleRanges, TwoRangesHeld);
    EXPECT_EQ(TextAt(23, 29, 10), "F9 Cycling");
    EXPECT_EQ(TextAt(24, 29, 10), "2 running ");
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));
    // A palette without a cycle file has no ranges, whatever the editor had.
    WriteWholeFile("plain", RampPalette());
    RunKeys(TwoRanges + "lplain<Enter>");
    EXPECT_EQ(editor.cycleRanges, CycleRanges{});
    EXPECT_EQ(TextAt(23, 29, 10), std::string(10, ' '));
    // The load is one step: undone, the ranges before it come back.
    ContinueKeys("<C-z>");
    EXPECT_EQ(editor.cycleRanges, TwoRangesHeld);
}

TEST_F(PaletteCycles, ADamagedCycleFileIsRefusedAndThePaletteStillLoads) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"4 9 20\n20 12 3\n", "Cycles refused: line 2"},
        {"4 9\n", "Cycles refused: line 1"},
        {"4 9 20\n8 12 10\n", "Cycles refused: line 2"},
        {"7 7 10\n", "Cycles refused: line 1"},
        {"0 1 1\n2 3 1\n4 5 1\n6 7 1\n8 9 1\n", "Cycles refused: line 5"},
        {"lava\n", "Cycles refused: line 1"},
        {std::string(5000, '\n'), "Cycles refused: too long"},
    };
    WriteWholeFile("ramp", RampPalette());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WriteWholeFile("ramp.cycles", Text(c.text));
        RunKeys(TwoRanges + "lramp<Enter>");
        // The message waits for a key, the palette already in.
        EXPECT_EQ(TextAt(19, 2, 38), c.message + std::string(38 - std::strlen(c.message), ' '));
        EXPECT_EQ(DacBytes(), RampPalette());
        EXPECT_EQ(editor.cycleRanges, CycleRanges{});
        EXPECT_EQ(ReadWholeFile("ramp.cycles"), Text(c.text)) << "left as it was";
    }
    // One that cannot be read at all.
    fs::remove("ramp.cycles");
    fs::create_directory("ramp.cycles");
    RunKeys("lramp<Enter>");
    EXPECT_EQ(TextAt(19, 2, 38), "Cycles refused: Path/File access error");
    EXPECT_EQ(DacBytes(), RampPalette());
}

// While a file is missing, the palette as loaded or saved is not what a file holds: the
// recovery file keeps it.
class PaletteCyclesUnsaved : public InTempDirectoryWithStateFolder {
  protected:
    // Each run starts with no file left by the last one, which it would offer back.
    bool KeptAsUnsavedWork(const std::string& keys) {
        fs::remove_all(directory / "state");
        RunKeys(keys);
        bool kept = false;
        std::error_code none; // a run with nothing to keep may make no folder
        for (const auto& entry : fs::directory_iterator(directory / "state", none))
            kept = kept || entry.path().extension() == ".recovery";
        return kept;
    }
};

TEST_F(PaletteCyclesUnsaved, RangesCountAsUnsavedUntilSavedOrLoaded) {
    WriteWholeFile("ramp", RampPalette());
    WriteWholeFile("ramp.cycles", Text("4 9 20\n"));
    EXPECT_TRUE(KeptAsUnsavedWork(TwoRanges));
    EXPECT_FALSE(KeptAsUnsavedWork(TwoRanges + "sp<Enter>"));
    EXPECT_TRUE(KeptAsUnsavedWork(TwoRanges + "sp<Enter><F7>"));
    EXPECT_FALSE(KeptAsUnsavedWork(TwoRanges + "sp<Enter>lramp<Enter>"));
    EXPECT_FALSE(KeptAsUnsavedWork(TwoRanges + "sp<Enter><F9>")) << "a pause is no work";
    WriteWholeFile("ramp.cycles", Text("4 9 3\n"));
    EXPECT_TRUE(KeptAsUnsavedWork("lramp<Enter> "));
}

// A cycle file that cannot be written, the palette beside it saved: the message says so,
// and the palette with its ranges is still unsaved work.
TEST_F(PaletteCycles, ACycleFileThatCannotBeWrittenOrRemovedSaysSo) {
    WriteWholeFile("p", Bytes(768, 0));
    WriteWholeFile("q", Bytes(768, 0));
    WriteWholeFile("q.cycles", Text("1 2 5\n"));
    if (!SetImmutable(directory.string(), true))
        GTEST_SKIP() << "no immutable folders here";
    RunKeys(TwoRanges + "sp<Enter>");
    const std::string madeMessage = TextAt(19, 2, 38);
    const Bytes saved = ReadWholeFile("p");
    RunKeys("sq<Enter>");
    const std::string removedMessage = TextAt(19, 2, 38);
    SetImmutable(directory.string(), false);
    EXPECT_EQ(madeMessage, "Cycles unsaved: Too many files        ");
    EXPECT_EQ(saved, DacBytes());
    EXPECT_EQ(removedMessage, "Cycles unsaved: Path/File access error");
    EXPECT_EQ(ReadWholeFile("q.cycles"), Text("1 2 5\n"));
}

class WholeFiles : public InTempDirectory {};

TEST_F(WholeFiles, ReplacedWholeOrRemovedAndFailuresNamed) {
    WriteWholeFile("f", Bytes(100, 1));
    ReplaceWholeFile("f", "abc");
    EXPECT_EQ(ReadWholeFile("f"), Text("abc"));
    ReplaceWholeFile("new", "");
    EXPECT_TRUE(fs::exists("new"));
    EXPECT_EQ(fs::file_size("new"), 0u);
    ReplaceWholeFile("f", std::nullopt);
    EXPECT_FALSE(fs::exists("f"));
    ReplaceWholeFile("f", std::nullopt); // missing already: nothing to do
    EXPECT_EQ(FilesHere(), std::vector<std::string>{"new"});
    const struct {
        const char* name;
        std::optional<std::string_view> bytes;
        const char* message;
    } failures[] = {
        {"a*b", "x", "Bad file name"},
        {"nowhere/f", "x", "Path not found"},
        {"nowhere/f", std::nullopt, "Path not found"},
        {"folder", "x", "Path/File access error"},
    };
    fs::create_directory("folder");
    for (const auto& f : failures) {
        std::string message;
        try {
            ReplaceWholeFile(f.name, f.bytes);
        } catch (const FileFailure& failure) {
            message = failure.message;
        }
        EXPECT_EQ(message, f.message) << f.name;
    }
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"folder", "new"}));
}

} // namespace
