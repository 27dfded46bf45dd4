#pragma once
// One period of a palette's cycle ranges as the frames of an animation: each frame begins
// when any range steps and lasts until the next step of any, in hundredths of a second,
// which GIF delays hold exactly since every rate divides 100.
#include <array>
#include <cstdint>
#include <vector>

#include "convert/gif_writer.h"
#include "shell/editor_state.h"

constexpr int MaxCycleFrames = 1000;

struct CycleFrame {
    int64_t start; // hundredths of a second after cycling started
    int delay;     // hundredths until the next frame
};

// The moments in one period at which any range steps, the start included: 1 with no
// range. Counted without walking the period, which may run for years.
int64_t CycleFrameCount(const CycleRanges& ranges);

// The frames of one period, in order; with no range one frame of delay 0. Only for ranges
// of at most MaxCycleFrames frames.
std::vector<CycleFrame> CycleFrames(const CycleRanges& ranges);

// For each entry, the entry whose colour it shows `hundredths` after cycling started.
using ShownEntries = std::array<uint8_t, 256>;
ShownEntries ShownEntriesAt(const CycleRanges& ranges, int64_t hundredths);

// Each frame's palette as the ranges show it then, with the frame's delay.
std::vector<PaletteFrame> ShownPaletteFrames(const Rgb8Palette& palette, const CycleRanges& ranges,
                                             const std::vector<CycleFrame>& frames);
