// The standard palette of the 256-colour mode: 16 standard colours, 16 greys,
// then nine runs of 24 hues (three brightnesses, each at three saturations),
// and 8 entries of black.
#include "platform/ports.h"

namespace {

// Component levels of a run of hues: weakest, three steps between, strongest.
struct HueLevels {
    uint8_t level[5];
};

constexpr HueLevels hueRuns[9] = {
    {{0, 16, 31, 47, 63}}, {{31, 39, 47, 55, 63}}, {{45, 49, 54, 58, 63}},
    {{0, 7, 14, 21, 28}},  {{14, 17, 21, 24, 28}}, {{20, 22, 24, 26, 28}},
    {{0, 4, 8, 12, 16}},   {{8, 10, 12, 14, 16}},  {{11, 12, 13, 15, 16}},
};

constexpr uint8_t standardColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constexpr uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Which level each component takes at each of the 24 hue steps, walking from blue
// through magenta, red, yellow, green and cyan back towards blue.
constexpr uint8_t hueSteps[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

std::array<uint8_t, 768> BuildDefaultPalette() {
    std::array<uint8_t, 768> p{};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            p[i * 3 + c] = standardColours[i][c];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            p[(16 + i) * 3 + c] = greys[i];
    for (int run = 0; run < 9; ++run)
        for (int step = 0; step < 24; ++step)
            for (int c = 0; c < 3; ++c)
                p[(32 + run * 24 + step) * 3 + c] = hueRuns[run].level[hueSteps[step][c]];
    return p; // 248-255 stay black
}

} // namespace

const std::array<uint8_t, 768>& DefaultPalette() {
    static const std::array<uint8_t, 768> palette = BuildDefaultPalette();
    return palette;
}
