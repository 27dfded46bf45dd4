// The replay tool reads its script in pieces: scripts without line feeds run as the same
// keys in lines do, named keys may straddle the pieces, and a fault anywhere, however far
// into a line, is found before any key runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class ReplayStreaming : public InScratchFolder {
  protected:
    ReplayStreaming() : InScratchFolder("replay-streaming") {}

    // Runs the tool on the script, from a file or standard input, writing the raw screen;
    // returns its exit status.
    int Run(const std::string& script, bool viaStdin) {
        Write("keys.txt", script);
        fs::remove(dir / "screen.raw");
        const std::string command =
            "cd '" + dir.string() + "' && '" REPLAY_BINARY "' --raw screen.raw" +
            (viaStdin ? " < keys.txt" : " --keys keys.txt") + " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Keys that draw: edit mode, then a seeded walk that moves, steps the colour and draws, with
// names of every length so that some straddle the tool's pieces wherever they fall.
std::vector<std::string> DrawingKeys(int count) {
    static const char* const keys[] = {"<Right>", "<Down>", "<Space>", "m",     "<Left>",
                                       "<Up>",    " ",      "n",       "<lt>",  "<C-Left>",
                                       "<PgDn>",  "<F12>",  "w",       "<Tab>", "<Space>"};
    std::mt19937 random(77);
    std::vector<std::string> walk{"e"};
    for (int i = 0; i < count; ++i)
        walk.push_back(keys[random() % std::size(keys)]);
    return walk;
}

std::string Joined(const std::vector<std::string>& keys, const std::string& separator) {
    std::string text;
    for (const std::string& key : keys)
        text += key + separator;
    return text;
}

} // namespace

TEST_F(ReplayStreaming, OneLongLineRunsAsTheSameKeysInLines) {
    ASSERT_EQ(Run("", false), 0);
    const std::string start = Read("screen.raw");
    const std::vector<std::string> keys = DrawingKeys(30000);
    ASSERT_EQ(Run(Joined(keys, "\n"), false), 0);
    const std::string inLines = Read("screen.raw");
    ASSERT_EQ(inLines.size(), 64000u + 768u);
    EXPECT_EQ(Read("out.txt"), "idle\n");
    ASSERT_FALSE(inLines == start) << "the keys draw";
    for (const bool viaStdin : {false, true}) {
        ASSERT_EQ(Run(Joined(keys, ""), viaStdin), 0) << Read("err.txt");
        EXPECT_EQ(Read("out.txt"), "idle\n");
        EXPECT_TRUE(Read("screen.raw") == inLines) << (viaStdin ? "from standard input" : "");
    }
    // The quit keys at the very end of a long line still end the run.
    ASSERT_EQ(Run(Joined(keys, "") + "xy", true), 0);
    EXPECT_EQ(Read("out.txt"), "ended\n");
}

TEST_F(ReplayStreaming, AFaultFarIntoALineIsRefusedWithItsOffsetBeforeAnyKeyRuns) {
    // "x" then "y" first would end the editor if anything ran before the check.
    const std::string lead = "xy" + Joined(DrawingKeys(20000), "");
    struct Case {
        std::string script;
        std::string mention;
    };
    const Case cases[] = {
        {lead + "<Bogus>", "unknown key name \"<Bogus>\" at offset " + std::to_string(lead.size())},
        {lead + "<Up", "unclosed \"<\" at offset " + std::to_string(lead.size())},
        {lead + "<" + std::string(100000, 'z') + ">", "at offset " + std::to_string(lead.size())},
        {"a\n" + lead + "\n<F13>", "\"<F13>\" at offset " + std::to_string(lead.size() + 3)},
    };
    for (const Case& c : cases) {
        for (const bool viaStdin : {false, true}) {
            EXPECT_EQ(Run(c.script, viaStdin), 2);
            const std::string err = Read("err.txt");
            EXPECT_NE(err.find(c.mention), std::string::npos) << c.mention << "\n" << err;
            EXPECT_LT(err.size(), 300u) << "a long name is cut short in the message";
            EXPECT_EQ(Read("out.txt"), "") << "nothing is run";
            EXPECT_FALSE(fs::exists(dir / "screen.raw"));
        }
    }
}
