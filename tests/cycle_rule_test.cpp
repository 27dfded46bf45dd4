// The rule by which the screen shows cycled colours, and the file the ranges are kept in.
#include <gtest/gtest.h>

#include <string>

#include "cycle_oracle.h"
#include "cycling/cycle_file.h"
#include "cycling/cycle_rule.h"

namespace {

PaletteComponents NumberedPalette() {
    PaletteComponents palette;
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = uint8_t((i / 3 * 7 + i % 3) % 64);
    return palette;
}

TEST(CycleRule, ShownPaletteAtManyMomentsFollowsTheStepRule) {
    const PaletteComponents palette = NumberedPalette();
    const CycleRanges ranges{3, {{10, 14, 10}, {40, 33, 4}, {200, 201, 50}}};
    for (int64_t ms = 0; ms <= 3000; ms += 7) {
        PaletteComponents shown;
        ShownPalette(palette, ranges, ms * 1000, shown);
        ASSERT_TRUE(shown == OraclePalette(palette, ranges, ms * 1000)) << "at " << ms << " ms";
    }
}

TEST(CycleRule, OneStepMovesColoursTowardsTheLastEntry) {
    const PaletteComponents palette = NumberedPalette();
    PaletteComponents shown;
    const int64_t oneStep = MicrosecondsPerSecond; // at one step a second
    ShownPalette(palette, {1, {{5, 7, 1}}}, oneStep, shown);
    // 5 shows 7's colour, 6 shows 5's, 7 shows 6's.
    EXPECT_EQ(shown[15], palette[21]);
    EXPECT_EQ(shown[18], palette[15]);
    EXPECT_EQ(shown[21], palette[18]);
    ShownPalette(palette, {1, {{7, 5, 1}}}, oneStep, shown);
    // The other way: 7 shows 5's, 6 shows 7's, 5 shows 6's.
    EXPECT_EQ(shown[21], palette[15]);
    EXPECT_EQ(shown[18], palette[21]);
    EXPECT_EQ(shown[15], palette[18]);
}

TEST(CycleRule, StepsAreTakenAtWholeMultiplesOfTheRate) {
    EXPECT_EQ(CycleStepsTaken(10, 99'999), 0);
    EXPECT_EQ(CycleStepsTaken(10, 100'000), 1);
    EXPECT_EQ(CycleStepsTaken(25, 1'000'000), 25);
    EXPECT_EQ(CycleStepsTaken(1, -5), 0);
    const CycleRanges ranges{2, {{0, 3, 4}, {10, 20, 25}}};
    EXPECT_EQ(NextCycleStepAt(ranges, 0), 40'000);
    EXPECT_EQ(NextCycleStepAt(ranges, 40'000), 80'000);
    EXPECT_EQ(NextCycleStepAt(ranges, 239'999), 240'000);
    EXPECT_EQ(NextCycleStepAt(ranges, 240'000), 250'000);
    EXPECT_EQ(NextCycleStepAt(CycleRanges{}, 0), -1);
}

TEST(CycleRule, ThePeriodIsTheLeastCommonMultipleOfTheRanges) {
    EXPECT_EQ(CyclePeriodHundredths(CycleRanges{}), 0);
    EXPECT_EQ(CyclePeriodHundredths({1, {{0, 3, 10}}}), 40);              // 4 x 10
    EXPECT_EQ(CyclePeriodHundredths({2, {{0, 3, 10}, {9, 4, 50}}}), 120); // 40, 6 x 2
    EXPECT_EQ(CyclePeriodHundredths({2, {{0, 2, 1}, {5, 6, 4}}}), 300);   // 300, 50
}

TEST(CycleRule, RatesStepThroughTheListAndRangesAreChecked) {
    int16_t rate = 1;
    std::string seen;
    for (size_t k = 0; k < CycleRates.size(); ++k) {
        rate = NextCycleRate(rate);
        seen += std::to_string(rate) + ' ';
    }
    EXPECT_EQ(seen, "2 4 5 10 20 25 50 1 ");
    EXPECT_TRUE(CycleRangesAreValid({2, {{0, 1, 1}, {255, 2, 50}}}));
    EXPECT_FALSE(CycleRangesAreValid({2, {{0, 5, 1}, {5, 9, 50}}})) << "sharing entry 5";
    EXPECT_FALSE(CycleRangesAreValid({1, {{0, 256, 1}}}));
}

TEST(CycleFile, WrittenAndReadBack) {
    const CycleRanges ranges{3, {{16, 31, 10}, {64, 48, 25}, {255, 250, 1}}};
    EXPECT_EQ(FormatCycleFile(ranges), "16 31 10\n64 48 25\n255 250 1\n");
    CycleRanges read;
    std::string why;
    ASSERT_TRUE(ParseCycleFile(FormatCycleFile(ranges), read, why)) << why;
    EXPECT_EQ(read, ranges);
    ASSERT_TRUE(ParseCycleFile("\r\n 1\t2  5\r\n\n", read, why)) << why;
    EXPECT_EQ(read, (CycleRanges{1, {{1, 2, 5}}}));
    ASSERT_TRUE(ParseCycleFile("", read, why));
    EXPECT_EQ(read.count, 0);
}

TEST(CycleFile, DamagedFilesAreRefusedSayingWhy) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"1 2\n", "line 1: expected \"first last rate\", three whole numbers"},
        {"1 2 5 6\n", "line 1: expected \"first last rate\", three whole numbers"},
        {"1 2 x\n", "line 1: expected \"first last rate\", three whole numbers"},
        {"-1 2 5\n", "line 1: expected \"first last rate\", three whole numbers"},
        {"1 2 5x\n", "line 1: expected \"first last rate\", three whole numbers"},
        {"99999999999 2 5\n", "line 1: expected \"first last rate\", three whole numbers"},
        {"1 2 5\n0 256 5\n", "line 2: entries go from 0 to 255"},
        {"7 7 5\n", "line 1: a range needs two entries or more"},
        {"1 2 3\n", "line 1: rate 3 is not one of 1, 2, 4, 5, 10, 20, 25, 50"},
        {"1 5 5\n9 5 5\n", "line 2: overlaps a range above it"},
        {"0 1 1\n2 3 1\n4 5 1\n6 7 1\n8 9 1\n", "line 5: more than 4 ranges"},
    };
    for (const auto& c : cases) {
        CycleRanges read;
        std::string why;
        EXPECT_FALSE(ParseCycleFile(c.text, read, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
}

} // namespace
