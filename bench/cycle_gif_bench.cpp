// The animated GIF of a long period of colour cycling: 1,000 frames, the most a GIF is
// given, of the tile alone and of 3x3 copies magnified 8 times.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/cycle_animation.h"
#include "convert/gif_writer.h"
#include "convert/tile_png.h"
#include "cycling/cycle_file.h"

namespace {

// 250 entries at 50 steps a second and 4 at one: 1,000 frames over 20 seconds, each step
// of the fast range changing most of the picture.
CycleRanges LongPeriod() {
    CycleRanges ranges{};
    std::string why;
    ParseCycleFile("0 249 50\n250 253 1\n", ranges, why);
    return ranges;
}

TilePixels Tile() {
    TilePixels pixels{};
    for (size_t i = 0; i < TilePixelCount; ++i)
        pixels[i] = uint8_t(i * 37 % 254);
    return pixels;
}

Rgb8Palette GreyRamp() {
    Rgb8Palette palette{};
    for (size_t entry = 0; entry < 256; ++entry)
        for (size_t c = 0; c < 3; ++c)
            palette[3 * entry + c] = uint8_t(entry * (c + 1) % 256);
    return palette;
}

// scale, copies each way.
void ThousandFrameGif(benchmark::State& state) {
    const TileLayout layout{int(state.range(0)), int(state.range(1)), int(state.range(1)),
                            RepeatLayout::Grid};
    const std::vector<uint8_t> pixels = LayOutTile(Tile(), layout);
    const CycleRanges ranges = LongPeriod();
    std::vector<uint8_t> gif;
    std::string error;
    // The encoding is timed; the frames' palettes are made once, as the gif command makes them.
    const std::vector<PaletteFrame> shown =
        ShownPaletteFrames(GreyRamp(), ranges, CycleFrames(ranges));
    for (auto _ : state)
        if (!EncodePaletteAnimation(LayoutWidth(layout), LayoutHeight(layout), pixels, shown, gif,
                                    error))
            state.SkipWithError(error.c_str());
    state.counters["frames"] = double(shown.size());
    state.counters["bytes"] = double(gif.size());
    state.counters["pixels"] = double(pixels.size());
}
BENCHMARK(ThousandFrameGif)->Args({1, 1})->Args({8, 3})->Unit(benchmark::kMillisecond);

} // namespace
