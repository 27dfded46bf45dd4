#pragma once
// The cycling rule worked out the slow way, as a person would read it: every step moves
// each colour of a range one place towards its last entry, and the last entry's colour to
// the first. The tests hold the editor's arithmetic against it.
#include <cstdint>
#include <vector>

#include "cycling/cycle_rule.h"

// The entry whose colour `entry` shows after `steps` steps of `range`.
inline int SourceAfterSteps(const CycleRange& range, int entry, int64_t steps) {
    std::vector<int> shows;
    const int direction = range.last > range.first ? 1 : -1;
    for (int e = range.first;; e += direction) {
        shows.push_back(e);
        if (e == range.last)
            break;
    }
    for (int64_t s = 0; s < steps; ++s) {
        // Each entry takes the colour of the one before it; the first takes the last's.
        std::vector<int> next(shows.size());
        for (size_t k = 0; k < shows.size(); ++k)
            next[k] = shows[(k + shows.size() - 1) % shows.size()];
        shows = next;
    }
    for (size_t k = 0; k < shows.size(); ++k)
        if (range.first + direction * int(k) == entry)
            return shows[k];
    return entry;
}

// The palette as shown `microseconds` after cycling started: a range at rate r has taken
// floor(t · r) steps at t seconds.
inline PaletteComponents OraclePalette(const PaletteComponents& palette, const CycleRanges& ranges,
                                       int64_t microseconds) {
    PaletteComponents shown = palette;
    for (int entry = 0; entry < 256; ++entry)
        for (int k = 0; k < ranges.count; ++k)
            if (CycleRangeHolds(ranges.range[k], entry)) {
                const int source = SourceAfterSteps(
                    ranges.range[k], entry, microseconds * ranges.range[k].rate / 1'000'000);
                for (size_t c = 0; c < 3; ++c)
                    shown[3 * size_t(entry) + c] = palette[3 * size_t(source) + c];
            }
    return shown;
}
