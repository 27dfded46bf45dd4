#include "platform/web/page_picture.h"

#include <array>
#include <cstring>

#include "platform/video.h"

namespace {

// The tile at actual size: screen pixel (124, 22) is tile pixel (0, 0).
constexpr int PreviewLeft = 124, PreviewTop = 22;

std::array<uint32_t, 256> colours; // in memory order red, green, blue, alpha

uint8_t Widen(uint8_t v) {
    return uint8_t(((v & 63) << 2) | ((v & 63) >> 4));
}

} // namespace

void SetPageColours(const PaletteComponents& palette) {
    for (size_t i = 0; i < 256; ++i) {
        const uint8_t rgba[4] = {Widen(palette[3 * i]), Widen(palette[3 * i + 1]),
                                 Widen(palette[3 * i + 2]), 255};
        std::memcpy(&colours[i], rgba, sizeof rgba);
    }
}

void ConvertScreenForPage(uint8_t* out) {
    for (int i = 0; i < FrameBufferSize; ++i)
        std::memcpy(out + 4 * i, &colours[FrameBuffer[i]], 4);
}

void ConvertTessellationForPage(RepeatLayout layout, uint8_t* out) {
    for (int y = 0; y < TessellationSide; ++y)
        for (int x = 0; x < TessellationSide; ++x) {
            const TilePixel source = LayoutSource(layout, x, y);
            const uint8_t index =
                FrameBuffer[(PreviewTop + source.y) * ScreenWidth + PreviewLeft + source.x];
            std::memcpy(out + 4 * (y * TessellationSide + x), &colours[index], 4);
        }
}
