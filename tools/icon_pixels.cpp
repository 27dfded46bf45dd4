#include "icon_pixels.h"

namespace {
constexpr int TileSide = 20;
constexpr int TileHeaderBytes = 4;
} // namespace

std::vector<uint8_t> IconPixels(const std::string& pictureFile, int size) {
    if (pictureFile.size() != IconTileFileBytes || size < 1 || size > LargestIcon)
        return {};
    // Icons under 120 pixels show the repeat at its own size; larger ones magnify it by
    // whole steps, so that some three copies show across any icon from 60 pixels up.
    const int scale = size < 120 ? 1 : size / 60;
    std::vector<uint8_t> pixels(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[size_t(y * size + x)] = uint8_t(pictureFile[size_t(
                TileHeaderBytes + (y / scale) % TileSide * TileSide + (x / scale) % TileSide)]);
    return pixels;
}
