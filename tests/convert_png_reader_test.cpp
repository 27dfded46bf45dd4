/*
 * Feeds DecodePng with PNGs built in memory by EncodeTestPng or written to disk by
 * WriteIndexedPng, then compares size, pixels and the indexed flag with expected bytes. Palette
 * images have to keep their indices, one byte per pixel, at depth 8 and 4 alike; the other colour
 * types have to arrive as three bytes per pixel. Good input goes through Decoded, while the
 * refusals call DecodePng directly because they need its false result and its error text.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "convert_test_files.h"
#include "image/indexed_png.h"
#include "image/png_reader.h"

namespace {

const std::vector<uint8_t> threeColours{10, 20, 30, 40, 50, 60, 70, 80, 90};

// A failed decode is recorded without stopping the test, so the caller's comparisons still run on
// whatever the image then holds.
PngImage Decoded(const std::vector<uint8_t>& bytes) {
    PngImage image;
    std::string error;
    EXPECT_TRUE(DecodePng(bytes, image, error)) << error;
    return image;
}

} // namespace

TEST(PngReader, PaletteImagesKeepTheirIndicesAtEveryDepth) {
    // 3x2 pixels: indices 0 1 2 / 2 1 0, at depth 8 and packed two to a byte at depth 4.
    const std::vector<uint8_t> wanted{0, 1, 2, 2, 1, 0};
    const PngImage eight =
        Decoded(EncodeTestPng(3, 2, PNG_COLOR_TYPE_PALETTE, 8, wanted, threeColours));
    // Three 4-bit indices take 12 bits, and each row is padded to a whole byte: 0x01 0x20 is 0, 1,
    // 2 and a spare 0.
    const PngImage four = Decoded(
        EncodeTestPng(3, 2, PNG_COLOR_TYPE_PALETTE, 4, {0x01, 0x20, 0x21, 0x00}, threeColours));
    for (const PngImage& image : {eight, four}) {
        EXPECT_TRUE(image.indexed);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.pixels, wanted);
    }
}

TEST(PngReader, ReadsWhatTheIndexedWriterWrites) {
    const std::string folder = MakeScratchFolder();
    std::vector<uint8_t> pixels(256 * 3);
    // 7 shares no factor with 256, so each row of 256 pixels holds every possible index once.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7);
    std::string error;
    ASSERT_TRUE(WriteIndexedPng(folder + "/a.png", 256, 3, pixels.data(), Rgb8Palette{}, error));
    const PngImage image = Decoded(ReadBytes(folder + "/a.png"));
    EXPECT_TRUE(image.indexed);
    EXPECT_EQ(image.pixels, pixels);
}

TEST(PngReader, OtherColourTypesComeOutAsEightBitRgb) {
    const std::vector<uint8_t> rgb{255, 0, 0, 0, 128, 255};
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        std::vector<uint8_t> wanted;
    };
    // The 16-bit value 0x8000 has to become 128, half of the 8-bit range rounded up. The 1-bit
    // byte 0x40 starts with the bits 0 and 1, giving black and then white. Alpha is dropped, not
    // blended.
    const Case cases[] = {
        {"rgb", EncodeTestPng(2, 1, PNG_COLOR_TYPE_RGB, 8, rgb), rgb},
        {"rgb, interlaced", EncodeTestPng(2, 1, PNG_COLOR_TYPE_RGB, 8, rgb, {}, true), rgb},
        {"rgba keeps the stored colour of a transparent pixel",
         EncodeTestPng(2, 1, PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 0, 0, 128, 255, 255}), rgb},
        {"16-bit rgb scaled to 8 bits",
         EncodeTestPng(2, 1, PNG_COLOR_TYPE_RGB, 16,
                       {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xFF, 0xFF}),
         rgb},
        {"grey spread to all three",
         EncodeTestPng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 200}),
         {7, 7, 7, 200, 200, 200}},
        {"grey with alpha",
         EncodeTestPng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 0, 200, 99}),
         {7, 7, 7, 200, 200, 200}},
        {"1-bit grey",
         EncodeTestPng(2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x40}),
         {0, 0, 0, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PngImage image = Decoded(c.png);
        EXPECT_FALSE(image.indexed);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.pixels, c.wanted);
    }
}

TEST(PngReader, RefusesWhatIsNotAWholePng) {
    const std::vector<uint8_t> good =
        EncodeTestPng(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> badCrc = good;
    // The signature takes bytes 0 to 7, then length, type and 13 data bytes run up to byte 28, so
    // the CRC starts at 29.
    badCrc[29] ^= 0xFF; // inside the header chunk's CRC
    const std::string text = "GIMP Palette\n";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "not a PNG file"},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), "not a PNG file"},
        {"cut short", truncated, "malformed PNG: the file ends too early"},
        {"damaged", badCrc, "malformed PNG: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PngImage image;
        std::string error;
        EXPECT_FALSE(DecodePng(c.bytes, image, error));
        // Searching from position 0 only makes this a prefix test, which leaves the wording after
        // "malformed PNG: " open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_TRUE(image.pixels.empty());
    }
}
