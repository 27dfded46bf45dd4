#include "convert/tile_png.h"

#include <algorithm>

namespace {

int ReadWord(const std::vector<uint8_t>& bytes, size_t at) {
    const int low = at < bytes.size() ? bytes[at] : 0;
    const int high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
    return low | high << 8;
}

} // namespace

bool DecodePictureFile(const std::vector<uint8_t>& bytes, TilePixels& pixels, std::string& error) {
    if (bytes.size() < 4) {
        error = "not a picture file: " + std::to_string(bytes.size()) +
                " bytes, too short for its 4-byte header";
        return false;
    }
    const int width = ReadWord(bytes, 0);
    const int height = ReadWord(bytes, 2);
    if (width != TileSide || height != TileSide) {
        error = "not a picture file: its header gives " + std::to_string(width) + "x" +
                std::to_string(height) + ", a tile is 20x20";
        return false;
    }
    for (size_t i = 0; i < TilePixelCount; ++i)
        pixels[i] = 4 + i < bytes.size() ? bytes[4 + i] : 0;
    return true;
}

std::vector<uint8_t> EncodePictureFile(const TilePixels& pixels) {
    std::vector<uint8_t> bytes(PictureFileSize, 0);
    bytes[0] = TileSide;
    bytes[2] = TileSide;
    std::copy(pixels.begin(), pixels.end(), bytes.begin() + 4);
    return bytes;
}

int LayoutWidth(const TileLayout& layout) {
    return TileSide * layout.scale * layout.columns;
}

int LayoutHeight(const TileLayout& layout) {
    return TileSide * layout.scale * layout.rows;
}

std::vector<uint8_t> LayOutTile(const TilePixels& pixels, const TileLayout& layout) {
    const int width = LayoutWidth(layout);
    const int height = LayoutHeight(layout);
    std::vector<uint8_t> image(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TilePixel source =
                LayoutSource(layout.repeat, x / layout.scale, y / layout.scale);
            image[size_t(y) * size_t(width) + size_t(x)] =
                pixels[size_t(source.y * TileSide + source.x)];
        }
    return image;
}

uint8_t NearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue, const Rgb8Palette& palette) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = palette[size_t(3 * i)] - red;
        const int dg = palette[size_t(3 * i + 1)] - green;
        const int db = palette[size_t(3 * i + 2)] - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return uint8_t(best);
}

bool TileFromPng(const PngImage& image, const Rgb8Palette& palette, TilePixels& pixels,
                 std::string& error) {
    if (image.width != TileSide || image.height != TileSide) {
        error = "the image is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                ", a tile is 20x20";
        return false;
    }
    for (size_t i = 0; i < TilePixelCount; ++i)
        pixels[i] = image.indexed
                        ? image.pixels[i]
                        : NearestPaletteIndex(image.pixels[3 * i], image.pixels[3 * i + 1],
                                              image.pixels[3 * i + 2], palette);
    return true;
}
