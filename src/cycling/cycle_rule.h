#pragma once
// Colour cycling as the screen shows it: which colour each entry shows at a moment, when the
// next step comes, and how long until the whole set of ranges comes round again. Pure
// arithmetic over the palette's bytes and its ranges, shared by the hosts, the replay tool
// and the converter's animations.
#include <array>
#include <cstdint>

#include "shell/editor_state.h"

// The rates a range may step at, in steps a second: each step a whole number of hundredths
// of a second long, which an animated GIF's frame delays hold exactly.
constexpr std::array<int16_t, 8> CycleRates{1, 2, 4, 5, 10, 20, 25, 50};
constexpr int16_t NewRangeRate = 10;
constexpr int64_t MicrosecondsPerSecond = 1'000'000;
constexpr int64_t HundredthsPerSecond = 100;
constexpr int64_t MicrosecondsPerHundredth = MicrosecondsPerSecond / HundredthsPerSecond;

bool IsCycleRate(int rate);
// The rate after `rate` in CycleRates, after the last the first again.
int16_t NextCycleRate(int16_t rate);
// Entries in the range, both ends included.
int CycleRangeLength(const CycleRange& range);
bool CycleRangeHolds(const CycleRange& range, int entry);
bool CycleRangesOverlap(const CycleRange& a, const CycleRange& b);
// Values the editor can hold: a count of 0 to MaxCycleRanges, each range of two entries
// or more within 0-255 at one of the rates, none overlapping another, zero past the count.
bool CycleRangesAreValid(const CycleRanges& ranges);

// Steps a range at `rate` has taken `elapsed` microseconds after cycling started:
// floor(elapsed / 1,000,000 · rate).
int64_t CycleStepsTaken(int rate, int64_t elapsedMicroseconds);

using PaletteComponents = std::array<uint8_t, 768>;
// The palette as shown `elapsed` microseconds after cycling started.
void ShownPalette(const PaletteComponents& palette, const CycleRanges& ranges,
                  int64_t elapsedMicroseconds, PaletteComponents& shown);

// The first moment after `elapsed` at which any range steps, in microseconds after cycling
// started; -1 with no range.
int64_t NextCycleStepAt(const CycleRanges& ranges, int64_t elapsedMicroseconds);
// Hundredths of a second until every range stands as at the start again: the least common
// multiple of each range's length times its step. 0 with no range.
int64_t CyclePeriodHundredths(const CycleRanges& ranges);
