#include "platform/screen_colours.h"

#include <cstddef>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/video.h"

void BuildColourTable(const std::array<uint8_t, 768>& dac, ColourTable& table) {
    auto widen = [](uint8_t v) { return uint32_t(((v & 63) << 2) | ((v & 63) >> 4)); };
    for (size_t i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | widen(dac[3 * i]) << 16 | widen(dac[3 * i + 1]) << 8 |
                   widen(dac[3 * i + 2]);
}

void ConvertScreenPortable(const uint8_t* screen, const ColourTable& table, void* out, int pitch) {
    for (int y = 0; y < ScreenHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch);
        const uint8_t* source = screen + y * ScreenWidth;
        for (int x = 0; x < ScreenWidth; ++x)
            row[x] = table[source[x]];
    }
}

#if defined(__x86_64__)
namespace {
// Four looked-up colours are gathered into one register and stored together: the work is
// bound by the number of stores, so this takes a quarter of them.
__attribute__((target("sse4.1"))) void
ConvertScreenByFours(const uint8_t* screen, const ColourTable& table, void* out, int pitch) {
    for (int y = 0; y < ScreenHeight; ++y) {
        uint8_t* row = static_cast<uint8_t*>(out) + y * pitch;
        const uint8_t* source = screen + y * ScreenWidth;
        for (int x = 0; x < ScreenWidth; x += 4) {
            uint32_t four;
            std::memcpy(&four, source + x, sizeof four);
            __m128i colours = _mm_cvtsi32_si128(int(table[four & 255]));
            colours = _mm_insert_epi32(colours, int(table[(four >> 8) & 255]), 1);
            colours = _mm_insert_epi32(colours, int(table[(four >> 16) & 255]), 2);
            colours = _mm_insert_epi32(colours, int(table[four >> 24]), 3);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * x), colours);
        }
    }
}
} // namespace
#endif

void ConvertScreen(const uint8_t* screen, const ColourTable& table, void* out, int pitch) {
#if defined(__x86_64__)
    static const bool byFours = __builtin_cpu_supports("sse4.1");
    if (byFours) {
        ConvertScreenByFours(screen, table, out, pitch);
        return;
    }
#endif
    ConvertScreenPortable(screen, table, out, pitch);
}
