// A load or save that fails shows its message on the MessageRow, waits for one key and
// goes on with nothing lost: the Tile, the palette, the screen and the mode as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/ports.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace {

// Copies the Tile's raw bytes, two for each of its TileWords, so that it can be compared after a
// later run has changed the original.
Bytes TileBytes() {
    const auto* bytes = reinterpret_cast<const uint8_t*>(editor.Tile);
    return Bytes(bytes, bytes + 2 * TileWords);
}

// The fault is a function and not a ready name, so that files and folders are made when the test
// runs, in its own directory.
struct FailureCase {
    const char* situation;
    const char* command; // the keys up to the name: a picture in EditMode, a palette in PaletteMode
    std::function<std::string()> makeFault; // gives the name to type; "" to skip
    const char* message;
};

// GoogleTest picks this overload to print the parameter in its reports.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.situation;
}

std::string Named(const char* name) {
    return name;
}

// The file has to be written before it is made immutable. Where the flag cannot be set, the empty
// name makes the test skip.
std::string ImmutableFile() {
    WriteWholeFile("LOCKED", Bytes(404, 1));
    return SetImmutable("LOCKED", true) ? "LOCKED" : "";
}

// Pictures are edited first and palettes inverted first, so a lost edit would show.
constexpr const char* Picture = "em<Space><Right>mm<Space>";
constexpr const char* Palette = "i";

const FailureCase failureCases[] = {
    {"load of a missing file", "el", [] { return Named("GRASS1"); }, "File not found"},
    {"palette load of a missing file", "l", [] { return Named("GRASS1"); }, "File not found"},
    {"load from a missing directory", "el", [] { return Named("nodir/GRASS1"); }, "Path not found"},
    {"save into a missing directory", "es", [] { return Named("nodir/GRASS1"); }, "Path not found"},
    {"palette save into a missing directory", "s", [] { return Named("nodir/P"); },
     "Path not found"},
    {"load of a directory", "el",
     [] {
         std::filesystem::create_directory("folder");
         return Named("folder");
     },
     "Path/File access error"},
    {"palette save onto a directory", "s",
     [] {
         std::filesystem::create_directory("folder");
         return Named("folder");
     },
     "Path/File access error"},
    {"a wildcard in the name", "es", [] { return Named("*.pic"); }, "Bad file name"},
    {"save onto a file that may only be read", "es", ImmutableFile, "Path/File access error"},
    {"palette save onto a file that may only be read", "s", ImmutableFile,
     "Path/File access error"},
    {"save where no entry can be made", "es", [] { return Named("/proc/tesselcraft"); },
     "Too many files"},
    {"save onto a full device", "es", [] { return Named("/dev/full"); }, "Disk full"},
    {"palette save onto a full device", "s", [] { return Named("/dev/full"); }, "Disk full"},
};

// Prepare must come first: it records the state that ExpectNothingLost compares with after the
// failed operation.
class NothingLost : public InTempDirectory {
  protected:
    // The editor just before the key that starts the operation.
    void Prepare(const std::string& prefix) {
        // RunKeys starts the editor afresh, so the state to compare with comes from a run of its
        // own. The test then repeats the same prefix and goes on with the command.
        RunKeys(prefix);
        screen = ScreenSnapshot();
        tile = TileBytes();
        palette = Bytes(DacEntries().begin(), DacEntries().end());
        mode = editor.mode;
    }
    void ExpectNothingLost(const std::string& keys) {
        EXPECT_EQ(ScreenSnapshot(), screen) << keys;
        EXPECT_EQ(TileBytes(), tile) << keys;
        EXPECT_EQ(Bytes(DacEntries().begin(), DacEntries().end()), palette) << keys;
        EXPECT_EQ(editor.mode, mode) << keys;
    }
    std::vector<uint8_t> screen;
    Bytes tile, palette;
    int16_t mode = 0;
};

class FileFailures : public NothingLost, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FileFailures, ShowTheMessageWaitForAKeyAndLoseNothing) {
    const FailureCase& failure = GetParam();
    const std::string name = failure.makeFault();
    if (name.empty())
        GTEST_SKIP() << "this fault cannot be made on this file system";
    const std::string command = failure.command;
    // The command's first letter tells the two kinds apart: those for pictures start with "e",
    // those for palettes with "l" or "s".
    const std::string prefix = command[0] == 'e' ? std::string(Picture) : std::string(Palette);
    const std::string keys = prefix + command + name + "<Enter>";
    // Counted before the first run, so a file left open by any of the runs raises the later
    // counts.
    const int descriptors = OpenDescriptorCount();
    Prepare(prefix);

    // The keys end at <Enter>, so Idle here means that the editor is waiting for the key that
    // dismisses the message.
    EXPECT_EQ(RunKeys(keys), RunOutcome::Idle);
    // The message is padded to 30 characters, "File not found" with 16 blanks, so that remains of
    // other text behind it would fail.
    EXPECT_EQ(TextAt(19, 2, 30),
              failure.message + std::string(30 - std::string(failure.message).size(), ' '))
        << failure.situation;
    EXPECT_EQ(OpenDescriptorCount(), descriptors);

    // The key after the message is taken by it: "c" would otherwise leave EditMode, "l"
    // would start another load.
    EXPECT_EQ(RunKeys(keys + (command[0] == 'e' ? "c" : "l")), RunOutcome::Idle);
    // The whole screen is compared, so the message must be gone and what it covered must be back.
    ExpectNothingLost(keys);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(EachFault, FileFailures, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return TestName(info.param.situation); });

TEST_F(NothingLost, ASaveOntoAFileARunningProgramHoldsIsPermissionDenied) {
    // The object lives to the end of the test, so it spans both runs below.
    HeldProgram program("HELD");
    if (program.pid <= 0)
        GTEST_SKIP() << "no program could be run from the test directory";
    Prepare(Picture);
    const std::string keys = std::string(Picture) + "esHELD<Enter>";
    RunKeys(keys);
    EXPECT_EQ(TextAt(19, 2, 17), "Permission denied");
    RunKeys(keys + "c");
    ExpectNothingLost(keys);
}

TEST_F(NothingLost, ALongNameThatFailsLeavesNoDebris) {
    Prepare(Palette);
    // The name of 45 letters is longer than the message that replaces it, so letters could be left
    // behind.
    const std::string keys = std::string(Palette) + "l" + std::string(45, 'N') + "<Enter>";
    RunKeys(keys);
    // The fifteenth character is the blank straight after the message.
    EXPECT_EQ(TextAt(19, 2, 15), "File not found ");
    RunKeys(keys + " ");
    // Letters left anywhere else would show here, in the comparison of the full screen.
    ExpectNothingLost(keys);
}

} // namespace
