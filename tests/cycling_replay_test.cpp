// tesselcraft-replay --at: the screen and its palette as shown a given moment after cycling
// last started, against the rule worked out the slow way; and the ranges and the pause
// through a run cut off and restored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cycle_oracle.h"
#include "platform/ports.h"
#include "scratch_folder.h"

namespace {

// Three ranges made with the keys, at three rates, one running towards lower entries:
// 4 up to 9 at 10 steps a second, 20 down to 12 at 50 and 40 down to 38 at 20.
const std::string ThreeRanges = "mmmm<Right><Down><F7>" + std::string(16, 'm') +
                                "<Down><Down><Down><F7><F8><F8><F8>" + std::string(20, 'm') +
                                "<Right><Right><Right><Down><Down><F7><F8>";
const CycleRanges ThreeRangesHeld{3, {{4, 9, 10}, {20, 12, 50}, {40, 38, 20}}};

class CyclingReplay : public InScratchFolder {
  protected:
    CyclingReplay() : InScratchFolder("cycling-replay") {}

    // Runs the tool in the folder; its exit status.
    int Run(const std::string& arguments, const std::string& keys) {
        Write("keys.txt", keys);
        const std::string command = "cd '" + dir.string() + "' && '" REPLAY_BINARY "' " +
                                    arguments + " --keys keys.txt > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The screen bytes and the palette --raw writes.
    struct Raw {
        std::string screen;
        PaletteComponents palette{};
    };
    Raw RawAfter(const std::string& arguments, const std::string& keys) {
        EXPECT_EQ(Run(arguments + " --raw shown.raw", keys), 0) << Read("err.txt");
        const std::string raw = Read("shown.raw");
        Raw result;
        if (raw.size() != 64000 + 768)
            return result;
        result.screen = raw.substr(0, 64000);
        for (size_t i = 0; i < 768; ++i)
            result.palette[i] = uint8_t(raw[64000 + i]);
        return result;
    }
};

TEST_F(CyclingReplay, AtShowsThePaletteAsTheRuleSaysAtEachMoment) {
    const Raw asItIs = RawAfter("", ThreeRanges);
    EXPECT_TRUE(asItIs.palette == DefaultPalette()) << "without --at, the palette as it is";
    // Around steps of each rate, on them and past a period, in the digits a user types.
    const struct {
        const char* seconds;
        int64_t microseconds;
    } moments[] = {
        {"0", 0},
        {"0.0199", 19'900},
        {"0.02", 20'000},
        {".05", 50'000},
        {"0.099999", 99'999},
        {"0.1", 100'000},
        {"0.1000009", 100'000},
        {"0.35", 350'000},
        {"1", 1'000'000},
        {"1.", 1'000'000},
        {"2.04", 2'040'000},
        {"3.7", 3'700'000},
        {"59.98", 59'980'000},
        {"3600.125", 3'600'125'000},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.seconds);
        const Raw shown = RawAfter(std::string("--at ") + moment.seconds, ThreeRanges);
        EXPECT_EQ(shown.screen, asItIs.screen) << "the screen's bytes stay";
        EXPECT_TRUE(shown.palette ==
                    OraclePalette(DefaultPalette(), ThreeRangesHeld, moment.microseconds));
    }
}

TEST_F(CyclingReplay, AtWritesThePngInTheShownColoursAndPausedOrWithoutRangesAsItIs) {
    ASSERT_EQ(Run("--at 0.35 --screen shot.png", ThreeRanges), 0);
    const std::string png = Read("shot.png");
    const size_t plte = png.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    const PaletteComponents shown = OraclePalette(DefaultPalette(), ThreeRangesHeld, 350'000);
    for (size_t i = 0; i < 768; ++i)
        ASSERT_EQ(uint8_t(png[plte + 4 + i]), uint8_t((shown[i] << 2) | (shown[i] >> 4))) << i;
    EXPECT_TRUE(RawAfter("--at 0.35", ThreeRanges + "<F9>").palette == DefaultPalette());
    EXPECT_TRUE(RawAfter("--at 0.35", "mm<Down><Down><F7><F7>").palette == DefaultPalette());
}

TEST_F(CyclingReplay, AtTakesOnlySecondsAndTheHelpNamesIt) {
    for (const char* bad : {"-1", "x", "1.2.3", ".", "", "1e3", "99999999999", "0x10"}) {
        EXPECT_EQ(Run(std::string("--at '") + bad + "'", ""), 2) << bad;
        EXPECT_NE(Read("err.txt").find("--at"), std::string::npos) << bad;
    }
    EXPECT_EQ(Run("--help", ""), 0);
    EXPECT_NE(Read("out.txt").find("--at SECONDS"), std::string::npos);
}

// A run that ends waiting for keys leaves its recovery file as a crash would; "y" at the
// next start brings back the ranges, paused, and cycling from its start once resumed.
TEST_F(CyclingReplay, RangesAndThePauseComeBackWithTheRestoredSession) {
    ASSERT_EQ(Run("--state state", ThreeRanges + "<F9>"), 0);
    EXPECT_EQ(Run("--state state --describe", "y"), 0);
    EXPECT_NE(Read("out.txt").find("Cycling: 3 paused\n"), std::string::npos) << Read("out.txt");
    EXPECT_TRUE(RawAfter("--state state --at 0.35", "y").palette == DefaultPalette());
    const Raw resumed = RawAfter("--state state --at 0.35", "y<F9>");
    EXPECT_TRUE(resumed.palette == OraclePalette(DefaultPalette(), ThreeRangesHeld, 350'000));
    // The same as never cut off.
    EXPECT_EQ(resumed.screen, RawAfter("", ThreeRanges + "<F9><F9>").screen);
}

} // namespace
