#include "convert/tile_sheet.h"

#include <algorithm>
#include <cstring>

std::vector<uint8_t> LayOutSheet(const std::vector<TilePixels>& tiles, const SheetLayout& layout) {
    const size_t width = size_t(SheetWidth(layout));
    std::vector<uint8_t> image(width * size_t(SheetHeight(layout)), 0);
    const int scale = layout.spacing.scale;
    const int extrude = layout.spacing.extrude;
    const int span = TileSpan(layout.spacing);
    const int cell = span + 2 * extrude;
    std::vector<uint8_t> row(static_cast<size_t>(cell));
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int left = TileLeft(layout, int(i)) - extrude;
        const int top = TileTop(layout, int(i)) - extrude;
        for (int y = 0; y < cell; ++y) {
            const int tileY = std::clamp(y - extrude, 0, span - 1) / scale;
            for (int x = 0; x < cell; ++x)
                row[size_t(x)] =
                    tiles[i]
                         [size_t(tileY * TileSide + std::clamp(x - extrude, 0, span - 1) / scale)];
            std::memcpy(&image[size_t(top + y) * width + size_t(left)], row.data(), row.size());
        }
    }
    return image;
}

std::vector<TilePixels> CutSheet(const PngImage& image, const SheetLayout& layout,
                                 const Rgb8Palette& palette) {
    std::vector<TilePixels> tiles(size_t(layout.columns) * size_t(layout.rows));
    const int scale = layout.spacing.scale;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int left = TileLeft(layout, int(i));
        const int top = TileTop(layout, int(i));
        for (int y = 0; y < TileSide; ++y)
            for (int x = 0; x < TileSide; ++x) {
                const size_t at =
                    size_t(top + y * scale) * size_t(image.width) + size_t(left + x * scale);
                tiles[i][size_t(y * TileSide + x)] =
                    image.indexed
                        ? image.pixels[at]
                        : NearestPaletteIndex(image.pixels[3 * at], image.pixels[3 * at + 1],
                                              image.pixels[3 * at + 2], palette);
            }
    }
    return tiles;
}
