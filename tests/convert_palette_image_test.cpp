// PNG images read as palettes: strips and grids of square swatches.
#include <gtest/gtest.h>
#include <png.h>

#include "convert/palette_formats.h"
#include "convert_test_files.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// An RGB image whose pixel (x, y) has the colour of swatch (x / side, y / side) of the
// grid, given row by row.
std::vector<uint8_t> SwatchImage(int columns, int rows, int sideX, int sideY,
                                 const std::vector<Rgb>& swatches) {
    std::vector<uint8_t> samples;
    for (int y = 0; y < rows * sideY; ++y)
        for (int x = 0; x < columns * sideX; ++x) {
            const Rgb& c = swatches[size_t(y / sideY * columns + x / sideX)];
            samples.push_back(c.r);
            samples.push_back(c.g);
            samples.push_back(c.b);
        }
    return EncodeTestPng(columns * sideX, rows * sideY, PNG_COLOR_TYPE_RGB, 8, samples);
}

std::vector<uint8_t> Square(int columns, int rows, int side, const std::vector<Rgb>& swatches) {
    return SwatchImage(columns, rows, side, side, swatches);
}

const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
    grey{128, 128, 128};

} // namespace

TEST(PaletteImage, ReadsStripsAndGridsColourByColourInReadingOrder) {
    // An indexed grid whose entries 0 and 2 are both black: two entries still.
    const std::vector<uint8_t> indexedSamples{0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3};
    const std::vector<uint8_t> twoBlacks{0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255};
    std::vector<uint8_t> sixteenBit;
    for (const Rgb& c : {white, red})
        for (uint8_t v : {c.r, c.g, c.b})
            sixteenBit.insert(sixteenBit.end(), {v, 0x7F});
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        Palette6 wanted;
    };
    const Case cases[] = {
        {"a 1xN strip, a colour repeated", Square(1, 4, 1, {red, green, red, blue}),
         Leading({{63, 0, 0}, {0, 63, 0}, {0, 0, 63}})},
        {"an Nx1 strip", Square(4, 1, 1, {grey, white, grey, green}),
         Leading({{32, 32, 32}, {63, 63, 63}, {0, 63, 0}})},
        {"a row of 8x8 swatches", Square(3, 1, 8, {blue, red, green}),
         Leading({{0, 0, 63}, {63, 0, 0}, {0, 63, 0}})},
        {"a grid of 5x5 swatches, neighbours alike",
         Square(3, 2, 5, {red, red, green, blue, blue, blue}),
         Leading({{63, 0, 0}, {0, 63, 0}, {0, 0, 63}})},
        {"a grid of one colour", Square(2, 2, 4, {grey, grey, grey, grey}),
         Leading({{32, 32, 32}})},
        {"a grid whose swatches pair up across",
         SwatchImage(2, 3, 8, 4, {red, green, blue, white, grey, red}),
         Leading({{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 63}, {32, 32, 32}})},
        {"an indexed grid keeps entries of one colour apart",
         EncodeTestPng(4, 4, PNG_COLOR_TYPE_PALETTE, 8, indexedSamples, twoBlacks),
         Leading({{0, 0, 0}, {63, 0, 0}, {0, 0, 0}, {0, 0, 63}})},
        {"a 16-bit strip", EncodeTestPng(2, 1, PNG_COLOR_TYPE_RGB, 16, sixteenBit),
         Leading({{63, 63, 63}, {63, 0, 0}})},
        {"a grey strip", EncodeTestPng(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255, 0}),
         Leading({{0, 0, 0}, {63, 63, 63}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DetectPaletteFormat(c.png), PaletteFormat::Sheet);
        Palette6 palette{};
        std::string error;
        ASSERT_TRUE(DecodePalette(c.png, palette, error)) << error;
        EXPECT_EQ(palette, c.wanted);
    }
}

TEST(PaletteImage, RefusesWhatIsNeitherStripNorGridOfAtMost256Colours) {
    std::vector<Rgb> many;
    for (int i = 0; i < 17 * 17; ++i)
        many.push_back({uint8_t(i), uint8_t(i >> 8), 7});
    // Index 5 of a palette of two entries.
    const std::vector<uint8_t> pastPalette =
        EncodeTestPng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 5}, {0, 0, 0, 9, 9, 9});
    const std::vector<uint8_t> good = Square(1, 2, 1, {red, green});
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        std::string message;
    };
    const Case cases[] = {
        {"289 colours", Square(17, 17, 1, many),
         "289 colours, more than the 256 of a palette; --first-256 takes the first 256"},
        {"swatches of 3x2", SwatchImage(2, 2, 3, 2, {red, green, blue, white}),
         "neither a strip nor a grid of square swatches: its runs of one colour make swatches "
         "of 3x2 pixels"},
        {"an index past the palette", pastPalette,
         "pixel (1, 0) has index 5, past the image's 2 palette entries"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 30),
         "malformed PNG: the file ends too early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Palette6 palette{};
        std::string error;
        EXPECT_FALSE(DecodePalette(c.png, palette, error));
        EXPECT_EQ(error, c.message);
    }
}
