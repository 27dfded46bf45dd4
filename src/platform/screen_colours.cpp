#include "platform/screen_colours.h"

#include <cstddef>

#include "platform/video.h"

void BuildColourTable(const std::array<uint8_t, 768>& dac, ColourTable& table) {
    auto widen = [](uint8_t v) { return uint32_t(((v & 63) << 2) | ((v & 63) >> 4)); };
    for (size_t i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | widen(dac[3 * i]) << 16 | widen(dac[3 * i + 1]) << 8 |
                   widen(dac[3 * i + 2]);
}

void ConvertScreen(const uint8_t* screen, const ColourTable& table, void* out, int pitch) {
    for (int y = 0; y < ScreenHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch);
        const uint8_t* source = screen + y * ScreenWidth;
        for (int x = 0; x < ScreenWidth; ++x)
            row[x] = table[source[x]];
    }
}
