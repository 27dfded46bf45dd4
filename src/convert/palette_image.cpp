// PNG images as palettes: a strip of one pixel per colour, or a grid of equal square
// swatches (as palette sites offer them magnified), read swatch by swatch in reading
// order; and the PNG sheet the converter writes of a palette's 256 swatches.
#include <algorithm>
#include <numeric>

#include "convert/palette_codecs.h"
#include "image/png_reader.h"

namespace {

// A pixel's colour: a palette image's index, since two entries of one colour are still
// two entries (so a sheet reads back entry for entry); any other image's RGB.
std::vector<uint32_t> PixelColours(const PngImage& image, std::string& error) {
    const size_t count = size_t(image.width) * size_t(image.height);
    std::vector<uint32_t> colours(count);
    const size_t entries = image.palette.size() / 3;
    for (size_t i = 0; i < count; ++i) {
        if (image.indexed) {
            colours[i] = image.pixels[i];
            if (colours[i] >= entries) {
                error = "pixel (" + std::to_string(i % size_t(image.width)) + ", " +
                        std::to_string(i / size_t(image.width)) + ") has index " +
                        std::to_string(colours[i]) + ", past the image's " +
                        std::to_string(entries) + " palette entries";
                return {};
            }
        } else {
            colours[i] = uint32_t(image.pixels[3 * i]) << 16 |
                         uint32_t(image.pixels[3 * i + 1]) << 8 | image.pixels[3 * i + 2];
        }
    }
    return colours;
}

// The greatest common divisor of the lengths of all runs of one colour, from pixel first
// on, count pixels step apart, for each of lines lines starting lineStep apart.
int RunDivisor(const std::vector<uint32_t>& colours, int lines, size_t lineStep, int count,
               size_t step) {
    int divisor = 0;
    for (int line = 0; line < lines && divisor != 1; ++line) {
        const size_t start = size_t(line) * lineStep;
        int run = 1;
        for (int i = 1; i < count; ++i) {
            if (colours[start + size_t(i) * step] == colours[start + size_t(i - 1) * step]) {
                ++run;
                continue;
            }
            divisor = std::gcd(divisor, run);
            run = 1;
        }
        divisor = std::gcd(divisor, run);
    }
    return divisor;
}

void ColourOf(const PngImage& image, uint32_t colour, int& red, int& green, int& blue) {
    if (image.indexed) {
        red = image.palette[3 * colour];
        green = image.palette[3 * colour + 1];
        blue = image.palette[3 * colour + 2];
    } else {
        red = int(colour >> 16);
        green = int(colour >> 8 & 0xFF);
        blue = int(colour & 0xFF);
    }
}

} // namespace

bool IsPngFile(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
}

bool DecodePaletteImage(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                        std::string& error) {
    PngImage image;
    if (!DecodePng(bytes, image, error))
        return false;
    const std::vector<uint32_t> pixels = PixelColours(image, error);
    if (pixels.empty())
        return false;
    const int width = image.width;
    const int height = image.height;
    // Swatches of side s make every run along a row or a column a whole number of s, so
    // the runs' common divisor each way is s, or a multiple where neighbours match.
    int side = 1;
    if (width > 1 && height > 1) {
        const int across = RunDivisor(pixels, height, size_t(width), width, 1);
        const int down = RunDivisor(pixels, width, 1, height, size_t(width));
        side = std::min(across, down);
        if (std::max(across, down) % side != 0) {
            error = "neither a strip nor a grid of square swatches: its runs of one colour "
                    "make swatches of " +
                    std::to_string(across) + "x" + std::to_string(down) + " pixels";
            return false;
        }
    }
    // One flag for each index, or for each of the 2^24 RGB colours.
    std::vector<bool> seen(image.indexed ? PaletteEntryCount : size_t(1) << 24);
    for (int y = 0; y < height; y += side)
        for (int x = 0; x < width; x += side) {
            const uint32_t colour = pixels[size_t(y) * size_t(width) + size_t(x)];
            if (seen[colour])
                continue;
            seen[colour] = true;
            int red = 0, green = 0, blue = 0;
            ColourOf(image, colour, red, green, blue);
            colours.Add8Bit(red, green, blue);
        }
    return true;
}

std::vector<uint8_t> PaletteSheetPixels() {
    std::vector<uint8_t> pixels(size_t(SheetSide) * SheetSide);
    for (int y = 0; y < SheetSide; ++y)
        for (int x = 0; x < SheetSide; ++x)
            pixels[size_t(y * SheetSide + x)] =
                uint8_t(y / SheetSwatchSide * 16 + x / SheetSwatchSide);
    return pixels;
}
