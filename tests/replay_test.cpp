// The headless runner, run as its own process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ports.h"

#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class Replay : public InScratchFolder {
  protected:
    Replay() : InScratchFolder("replay") {}

    // Runs the tool in the temporary directory; returns its exit status.
    int Run(const std::string& arguments, const std::string& script, bool viaStdin = false) {
        Write("keys.txt", script);
        const std::string command = "cd '" + dir.string() + "' && '" REPLAY_BINARY "' " +
                                    arguments + (viaStdin ? " < keys.txt" : "") +
                                    " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

uint32_t BigEndian(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint8_t(s[at + 3]);
}

} // namespace

TEST_F(Replay, IdleRunWritesTheRawScreenAndPalette) {
    ASSERT_EQ(Run("--keys keys.txt --raw screen.raw", "e\n<Tab>\r\n"), 0);
    EXPECT_EQ(Read("out.txt"), "idle\n");
    const std::string raw = Read("screen.raw");
    ASSERT_EQ(raw.size(), 64000u + 768u);
    EXPECT_EQ(raw.substr(64000), std::string(DefaultPalette().begin(), DefaultPalette().end()));
}

TEST_F(Replay, KeysFromStandardInputAndEndedRun) {
    EXPECT_EQ(Run("", "xy", true), 0);
    EXPECT_EQ(Read("out.txt"), "ended\n");
    EXPECT_EQ(Run("--keys -", "x", true), 0);
    EXPECT_EQ(Read("out.txt"), "idle\n");
}

TEST_F(Replay, EveryLineOfALongScriptIsRun) {
    std::string script;
    for (int i = 0; i < 3000; ++i)
        script += "e<Right><Down>c\n\n";
    EXPECT_EQ(Run("--keys keys.txt", script + "x\r\ny"), 0);
    EXPECT_EQ(Read("out.txt"), "ended\n");
}

TEST_F(Replay, DescriptorsLeftOpenAreTheSameWhateverFilesTheRunUsed) {
    ASSERT_EQ(Run("--keys keys.txt --descriptors", ""), 0);
    const std::string idle = Read("out.txt");
    ASSERT_EQ(idle.rfind("idle\ndescriptors ", 0), 0u) << idle;
    ASSERT_EQ(Run("--keys keys.txt --descriptors",
                  "sp<Enter>lp<Enter>lmissing<Enter><Enter>esp<Enter>lp<Enter>"),
              0);
    EXPECT_EQ(Read("out.txt"), idle);
}

TEST_F(Replay, NamedKeysAreCaseInsensitiveAndLtIsALiteral) {
    EXPECT_EQ(Run("--keys keys.txt", "<TAB><tab><lt><f12><F1><c-C><Space>xY"), 0);
    EXPECT_EQ(Read("out.txt"), "ended\n");
}

TEST_F(Replay, ScreenIsAnIndexedPngWithTheWidenedPalette) {
    ASSERT_EQ(Run("--keys keys.txt --screen shot.png", ""), 0);
    const std::string png = Read("shot.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), 320u);
    EXPECT_EQ(BigEndian(png, 20), 200u);
    EXPECT_EQ(png[24], 8); // bit depth
    EXPECT_EQ(png[25], 3); // indexed colour
    const size_t plte = png.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    EXPECT_EQ(BigEndian(png, plte - 4), 768u);
    const auto& dac = DefaultPalette();
    for (int i = 0; i < 768; ++i) {
        const uint8_t v = dac[size_t(i)];
        ASSERT_EQ(uint8_t(png[plte + 4 + size_t(i)]), uint8_t((v << 2) | (v >> 4))) << i;
    }
}

TEST_F(Replay, BadScriptsAreRefusedWithTheirTextAndOffset) {
    struct Case {
        const char* script;
        const char* mentions[2];
    };
    const Case cases[] = {
        {"ab<Bogus>c", {"<Bogus>", "offset 2"}},
        {"x<Enter", {"<", "offset 1"}},
        {"<F13>", {"<F13>", "offset 0"}},
        {"a\n<Up\n>", {"<", "offset 2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("--keys keys.txt --raw screen.raw", c.script), 2) << c.script;
        const std::string err = Read("err.txt");
        for (const char* text : c.mentions)
            EXPECT_NE(err.find(text), std::string::npos) << c.script << ": " << err;
        EXPECT_EQ(Read("out.txt"), "") << "nothing is run for " << c.script;
        EXPECT_FALSE(fs::exists(dir / "screen.raw")) << c.script;
    }
}

TEST_F(Replay, MissingKeyFileAndUnknownArgumentsAreErrors) {
    EXPECT_EQ(Run("--keys nowhere.txt", ""), 2);
    EXPECT_NE(Read("err.txt").find("nowhere.txt"), std::string::npos);
    EXPECT_EQ(Run("--frobnicate", ""), 2);
}
