// tesselcraft-replay --state: a run that ends idle leaves its recovery file as a crash
// would, and the next run given "y" shows what the first one showed; what a start leaves as
// it is, it says, in words too, and run as another user too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "recovery/recovery_record.h"
#include "replay_folder.h"

namespace fs = std::filesystem;

namespace {

class ReplayState : public ReplayInFolder {
  protected:
    ReplayState() : ReplayInFolder("replay-state") {}

    std::string Run(const std::string& arguments, const std::string& keys) {
        return RunCommand("'" REPLAY_BINARY "' " + arguments, keys);
    }
};

const std::string Work = "mmmm<Right><Down>ie<Right><Space>a<Down><Down>b<Enter>r";

TEST_F(ReplayState, YesShowsTheScreenPaletteAndStateOfTheRunThatWasCutOff) {
    ASSERT_EQ(Run("--state state --raw first.raw", Work), "idle\n");
    ASSERT_EQ(RecoveryFiles(), 1u);
    ASSERT_EQ(Run("--state state --raw restored.raw", "y"), "idle\n");
    EXPECT_TRUE(Read("restored.raw") == Read("first.raw"));
    // The state as well: the same keys after it do the same.
    const std::string after = "<Down> a<Right><Enter>m<Tab><Left> ";
    ASSERT_EQ(Run("--state state --raw continued.raw", "y" + after), "idle\n");
    ASSERT_EQ(Run("--raw straight.raw", Work + after), "idle\n");
    EXPECT_TRUE(Read("continued.raw") == Read("straight.raw"));
    EXPECT_EQ(RecoveryFiles(), 1u);
}

// A run cut off with a brush taken: the next run given "y" has the brush back, and stamps
// with it what the first run would have stamped.
TEST_F(ReplayState, YesBringsBackTheBrush) {
    const std::string grab = "g<Right><Right><Down><Enter>";
    ASSERT_EQ(Run("--state state --raw first.raw", Work + grab), "idle\n");
    ASSERT_EQ(Run("--state state --raw restored.raw", "y"), "idle\n");
    EXPECT_TRUE(Read("restored.raw") == Read("first.raw"));
    const std::string stamp = "<Up><Left>P<C-Right>";
    ASSERT_EQ(Run("--state state --raw continued.raw", "y" + stamp), "idle\n");
    ASSERT_EQ(Run("--raw straight.raw", Work + grab + stamp), "idle\n");
    EXPECT_TRUE(Read("continued.raw") == Read("straight.raw"));
    ASSERT_EQ(Run("--raw without.raw", Work + stamp), "idle\n");
    EXPECT_FALSE(Read("continued.raw") == Read("without.raw")) << "the stamp showed nothing";
}

TEST_F(ReplayState, NoGivesThePlainStartAndLeavesNoFile) {
    ASSERT_EQ(Run("--raw plain.raw", ""), "idle\n");
    ASSERT_EQ(Run("--state state", Work), "idle\n");
    ASSERT_EQ(Run("--state state --raw declined.raw", "n"), "idle\n");
    EXPECT_TRUE(Read("declined.raw") == Read("plain.raw"));
    EXPECT_EQ(RecoveryFiles(), 0u);
}

TEST_F(ReplayState, QuittingLeavesNoFileAndWithoutStateNoneIsKept) {
    ASSERT_EQ(Run("--state state", Work + "\nxy"), "ended\n");
    EXPECT_EQ(RecoveryFiles(), 0u);
    ASSERT_EQ(Run("--state state", Work), "idle\n");
    ASSERT_EQ(Run("--state state", "y\nxy"), "ended\n");
    EXPECT_EQ(RecoveryFiles(), 0u);
    fs::remove_all(dir / "state");
    ASSERT_EQ(Run("", Work), "idle\n");
    EXPECT_FALSE(fs::exists(dir / "state"));
}

// A change made while the line tool waits is kept: the next run's "y" shows the main loop
// as Esc would have left the tool, palette inverted.
TEST_F(ReplayState, AChangeInsideTheLineToolIsKept) {
    ASSERT_EQ(Run("--state state", "aci"), "idle\n");
    ASSERT_EQ(RecoveryFiles(), 1u);
    ASSERT_EQ(Run("--state state --raw restored.raw", "y"), "idle\n");
    ASSERT_EQ(Run("--raw escaped.raw", "aci<Esc>"), "idle\n");
    EXPECT_TRUE(Read("restored.raw") == Read("escaped.raw"));
}

// The grab tool ends on the screen it began on, so a record made at its quit question holds
// that screen, with the tile cursor back on the first corner, not the tool's.
TEST_F(ReplayState, TheQuitQuestionInsideTheGrabKeepsTheMainLoopAsTheGrabLeavesIt) {
    for (const std::string repeat : {"", "t"}) {
        SCOPED_TRACE(repeat.empty() ? "no repeat" : "through the grid");
        fs::remove_all(dir / "state");
        ASSERT_EQ(Run("--state state", repeat + "emm<Space>g<Right><Down>x"), "idle\n");
        ASSERT_EQ(RecoveryFiles(), 1u);
        ASSERT_EQ(Run("--state state --raw restored.raw", "y"), "idle\n");
        ASSERT_EQ(Run("--raw escaped.raw", repeat + "emm<Space>g<Right><Down><Esc>"), "idle\n");
        EXPECT_TRUE(Read("restored.raw") == Read("escaped.raw"));
    }
}

// What the start says of a file it leaves as it is, in words too: the reason on the
// MessageRow, the file's name below it.
TEST_F(ReplayState, TheWordsSayWhatTheStartLeavesAsItIs) {
    ASSERT_EQ(Run("--state state", Work), "idle\n");
    fs::path file;
    for (const auto& entry : fs::directory_iterator(dir / "state"))
        file = entry.path();
    std::string bytes = Read("state/" + file.filename().string());
    bytes[8] = char(RecoveryVersion + 1); // its checksum made to match
    const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4);
    for (int k = 0; k < 4; ++k)
        bytes[bytes.size() - 4 + size_t(k)] = char(crc >> (8 * k));
    Write("state/" + file.filename().string(), bytes);

    const std::string name = file.filename().string();
    const std::string said = Run("--state state --speak", "");
    const size_t note = said.find("Recovery file: newer version\n");
    ASSERT_NE(note, std::string::npos) << said;
    // The name runs on past the row's 40 columns into the next row, and is said so.
    EXPECT_EQ(said.find(name.substr(0, 40), note), note + 29) << said;
    EXPECT_NE(said.find(name.substr(40) + "\n", note), std::string::npos) << said;
}

// Run as another user, what that user may not open is left as it is and named, and a
// folder of another user keeps nothing and says so.
TEST_F(ReplayState, AnotherUsersFileOrFolderIsLeftAsItIsAndSaid) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make the files of other users";
    if (std::system("command -v setpriv > /dev/null") != 0)
        GTEST_SKIP() << "needs setpriv, to run the tool as another user";
    constexpr unsigned user = 64000, other = 64001;
    ASSERT_EQ(Run("--state state", Work), "idle\n");
    fs::path file;
    for (const auto& entry : fs::directory_iterator(dir / "state"))
        file = entry.path();
    const std::string bytes = Read("state/" + file.filename().string());
    ASSERT_EQ(chown((dir / "state").c_str(), user, user), 0);
    ASSERT_EQ(chown(file.c_str(), other, other), 0);
    const std::string asUser = "setpriv --reuid=" + std::to_string(user) +
                               " --regid=" + std::to_string(user) +
                               " --clear-groups '" REPLAY_BINARY "' --state state --describe";

    std::string said = RunCommand(asUser, "");
    EXPECT_NE(said.find("Recovery file: no permission\n" + file.filename().string().substr(0, 40)),
              std::string::npos)
        << said;
    EXPECT_EQ(Read("state/" + file.filename().string()), bytes) << "left as it is";
    EXPECT_EQ(RecoveryFiles(), 1u);

    ASSERT_EQ(chown((dir / "state").c_str(), other, other), 0);
    said = RunCommand(asUser, Work);
    EXPECT_NE(said.find("Work not kept: not your folder"), std::string::npos) << said;
}

TEST_F(ReplayState, TheUsageNamesTheOption) {
    EXPECT_NE(Run("--help", "").find("--state DIR"), std::string::npos);
}

} // namespace
