#include "convert/cycle_animation.h"

#include <numeric>

#include "cycling/cycle_rule.h"

namespace {

int64_t StepHundredths(const CycleRange& range) {
    return HundredthsPerSecond / range.rate;
}

} // namespace

int64_t CycleFrameCount(const CycleRanges& ranges) {
    const int64_t period = CyclePeriodHundredths(ranges);
    if (period == 0)
        return 1;
    // The multiples of any range's step in [0, period), by inclusion and exclusion over the
    // sets of ranges: each step, and so each least common multiple of steps, divides the
    // period.
    int64_t count = 0;
    for (int set = 1; set < 1 << ranges.count; ++set) {
        int64_t step = 1;
        int members = 0;
        for (int k = 0; k < ranges.count; ++k)
            if (set & 1 << k) {
                step = std::lcm(step, StepHundredths(ranges.range[k]));
                ++members;
            }
        count += (members % 2 ? 1 : -1) * (period / step);
    }
    return count;
}

std::vector<CycleFrame> CycleFrames(const CycleRanges& ranges) {
    const int64_t period = CyclePeriodHundredths(ranges) * MicrosecondsPerHundredth;
    if (period == 0)
        return {{0, 0}};
    std::vector<CycleFrame> frames;
    for (int64_t at = 0; at < period;) {
        const int64_t next = NextCycleStepAt(ranges, at);
        frames.push_back(
            {at / MicrosecondsPerHundredth, int((next - at) / MicrosecondsPerHundredth)});
        at = next;
    }
    return frames;
}

ShownEntries ShownEntriesAt(const CycleRanges& ranges, int64_t hundredths) {
    // The rule moves colours; through a palette whose every entry holds its own number, the
    // colour each entry shows is the number of the entry it comes from.
    PaletteComponents numbers{};
    for (size_t entry = 0; entry < 256; ++entry)
        numbers[3 * entry] = uint8_t(entry);
    PaletteComponents shown;
    ShownPalette(numbers, ranges, hundredths * MicrosecondsPerHundredth, shown);
    ShownEntries entries;
    for (size_t entry = 0; entry < 256; ++entry)
        entries[entry] = shown[3 * entry];
    return entries;
}

std::vector<PaletteFrame> ShownPaletteFrames(const Rgb8Palette& palette, const CycleRanges& ranges,
                                             const std::vector<CycleFrame>& frames) {
    std::vector<PaletteFrame> shown(frames.size());
    for (size_t k = 0; k < frames.size(); ++k) {
        ShownPalette(palette, ranges, frames[k].start * MicrosecondsPerHundredth, shown[k].palette);
        shown[k].delay = frames[k].delay;
    }
    return shown;
}
