// tesselcraft-replay --state: a run that ends idle leaves its recovery file as a crash
// would, and the next run given "y" shows what the first one showed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class ReplayState : public InScratchFolder {
  protected:
    ReplayState() : InScratchFolder("replay-state") {}

    // Runs the tool in the directory with the keys; returns what it printed.
    std::string Run(const std::string& arguments, const std::string& keys) {
        Write("keys.txt", keys);
        const std::string command = "cd '" + dir.string() + "' && '" REPLAY_BINARY "' " +
                                    arguments + " --keys keys.txt > out.txt 2> err.txt";
        EXPECT_EQ(std::system(command.c_str()), 0) << Read("err.txt");
        return Read("out.txt");
    }
    size_t RecoveryFiles() {
        size_t count = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir / "state", error))
            count += entry.path().extension() == ".recovery";
        return count;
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

TEST_F(ReplayState, TheUsageNamesTheOption) {
    EXPECT_NE(Run("--help", "").find("--state DIR"), std::string::npos);
}

} // namespace
