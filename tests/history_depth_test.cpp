// How far back the history reaches: the latest 10,000 steps at the least, whatever they
// change, within 16 MB; the oldest go when there is no room.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "editor_harness.h"
#include "history/history.h"
#include "history_checks.h"

namespace {

constexpr size_t SixteenMegabytes = 16 * 1024 * 1024;

// Step n sets the whole tile and the whole palette to bytes of its own: each step
// differs from the one before it in every byte, the most a step can change.
Document DocumentOfStep(int n) {
    std::mt19937 random{unsigned(n)};
    Document d = StartDocument();
    for (size_t i = 4; i < d.tile.size(); ++i)
        d.tile[i] = uint8_t(random());
    for (uint8_t& component : d.palette)
        component = uint8_t(random() % 64);
    return d;
}

// What a pass that loads both files would do: the main loop's handlers in between.
void TakeStep(const Document& d) {
    BeginHistoryStep();
    std::memcpy(editor.Tile, d.tile.data(), d.tile.size());
    OutPort(DacWriteIndexPort, 0);
    for (const uint8_t component : d.palette)
        OutPort(DacDataPort, component);
    EndHistoryStep();
}

void PressKeys(const std::string& key, int times) {
    for (int i = 0; i < times; ++i) {
        PushKey(key);
        MainLoopPass();
    }
}

TEST(HistoryDepth, TheLargestStepsFitTenThousandTimesAndTheOldestGo) {
    RunKeys("");
    const int steps = 15000;
    for (int n = 1; n <= steps; ++n)
        TakeStep(DocumentOfStep(n));
    const int kept = UndoableSteps();
    EXPECT_GE(kept, 10000);
    EXPECT_LT(kept, steps);
    EXPECT_LE(HistoryMemory(), SixteenMegabytes);
    EXPECT_TRUE(HistoryIsConsistent());

    ResetBeepCount();
    PressKeys(KeyCtrlZ, kept);
    EXPECT_EQ(BeepCount(), 0);
    EXPECT_TRUE(CurrentDocument() == DocumentOfStep(steps - kept));
    PressKeys(KeyCtrlZ, 1);
    EXPECT_EQ(BeepCount(), 1);
    PressKeys(KeyCtrlY, kept);
    EXPECT_TRUE(CurrentDocument() == DocumentOfStep(steps));
    PressKeys(KeyCtrlY, 1);
    EXPECT_EQ(BeepCount(), 2);
}

// Small steps take little room: a pixel each, twenty thousand of them, all kept.
TEST(HistoryDepth, SmallStepsAreAllKept) {
    RunKeys("e" + Repeat("m<Right><Space>", 20000));
    EXPECT_EQ(UndoableSteps(), 20000);
    EXPECT_LT(HistoryMemory(), SixteenMegabytes / 16);
    PressKeys(KeyCtrlZ, 20000);
    EXPECT_TRUE(CurrentDocument() == StartDocument());
    EXPECT_EQ(BeepCount(), 0);
}

// Every step there is, the history full or not, leads back through its steps.
TEST(HistoryDepth, AFullHistoryStaysWholeAsTheOldestGo) {
    RunKeys("");
    for (int n = 1; n <= 20000; ++n) {
        // Large and small steps mixed, so records of every length cross the ends of blocks.
        Document d = n % 3 ? DocumentOfStep(n) : CurrentDocument();
        d.tile[4 + n % 400] ^= 1;
        TakeStep(d);
        if (n % 1000 == 0) {
            ASSERT_TRUE(HistoryIsConsistent()) << n;
        }
    }
    const int kept = UndoableSteps();
    PressKeys(KeyCtrlZ, kept / 2);
    TakeStep(DocumentOfStep(1));
    EXPECT_EQ(RedoableSteps(), 0);
    EXPECT_EQ(UndoableSteps(), kept - kept / 2 + 1);
    EXPECT_TRUE(HistoryIsConsistent());
}

} // namespace
