#include "cycling/cycle_rule.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {
// Hundredths of a second between two steps of a range at `rate`.
int64_t StepHundredths(int rate) {
    return HundredthsPerSecond / rate;
}
} // namespace

bool IsCycleRate(int rate) {
    return std::find(CycleRates.begin(), CycleRates.end(), rate) != CycleRates.end();
}

int16_t NextCycleRate(int16_t rate) {
    const auto at = std::find(CycleRates.begin(), CycleRates.end(), rate);
    if (at == CycleRates.end() || at + 1 == CycleRates.end())
        return CycleRates.front();
    return at[1];
}

int CycleRangeLength(const CycleRange& range) {
    return std::abs(range.last - range.first) + 1;
}

bool CycleRangeHolds(const CycleRange& range, int entry) {
    return entry >= std::min(range.first, range.last) && entry <= std::max(range.first, range.last);
}

bool CycleRangesOverlap(const CycleRange& a, const CycleRange& b) {
    return std::max(std::min(a.first, a.last), std::min(b.first, b.last)) <=
           std::min(std::max(a.first, a.last), std::max(b.first, b.last));
}

bool CycleRangesAreValid(const CycleRanges& ranges) {
    if (ranges.count < 0 || ranges.count > MaxCycleRanges)
        return false;
    for (int k = 0; k < MaxCycleRanges; ++k) {
        const CycleRange& range = ranges.range[k];
        if (k >= ranges.count) {
            if (range != CycleRange{})
                return false;
            continue;
        }
        if (range.first < 0 || range.first > 255 || range.last < 0 || range.last > 255 ||
            range.first == range.last || !IsCycleRate(range.rate))
            return false;
        for (int other = 0; other < k; ++other)
            if (CycleRangesOverlap(range, ranges.range[other]))
                return false;
    }
    return true;
}

int64_t CycleStepsTaken(int rate, int64_t elapsedMicroseconds) {
    if (elapsedMicroseconds <= 0)
        return 0;
    return elapsedMicroseconds * rate / MicrosecondsPerSecond;
}

void ShownPalette(const PaletteComponents& palette, const CycleRanges& ranges,
                  int64_t elapsedMicroseconds, PaletteComponents& shown) {
    shown = palette;
    for (int k = 0; k < ranges.count; ++k) {
        const CycleRange& range = ranges.range[k];
        const int length = CycleRangeLength(range);
        const int direction = range.last > range.first ? 1 : -1;
        const int shift = int(CycleStepsTaken(range.rate, elapsedMicroseconds) % length);
        if (shift == 0)
            continue;
        // The entry `position` places from `first` shows the one `shift` places before it.
        for (int position = 0; position < length; ++position) {
            const int from = (position - shift + length) % length;
            const size_t to = size_t(range.first + direction * position);
            const size_t source = size_t(range.first + direction * from);
            for (size_t c = 0; c < 3; ++c)
                shown[3 * to + c] = palette[3 * source + c];
        }
    }
}

int64_t NextCycleStepAt(const CycleRanges& ranges, int64_t elapsedMicroseconds) {
    int64_t next = -1;
    for (int k = 0; k < ranges.count; ++k) {
        const int rate = ranges.range[k].rate;
        // The step after the ones taken comes at (steps + 1) / rate seconds.
        const int64_t at =
            (CycleStepsTaken(rate, elapsedMicroseconds) + 1) * MicrosecondsPerSecond / rate;
        if (next < 0 || at < next)
            next = at;
    }
    return next;
}

int64_t CyclePeriodHundredths(const CycleRanges& ranges) {
    int64_t period = 0;
    for (int k = 0; k < ranges.count; ++k) {
        const int64_t own =
            CycleRangeLength(ranges.range[k]) * StepHundredths(ranges.range[k].rate);
        period = period == 0 ? own : std::lcm(period, own);
    }
    return period;
}
