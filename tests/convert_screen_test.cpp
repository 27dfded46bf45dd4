/*
 * Runs DecodeScreenImage on files with a 7-byte header and expects a full screen of 64000 bytes
 * back. ScreenFile sets the length in the header apart from the number of data bytes that follow,
 * so the two can be made to disagree. Surplus data is accepted and cut off, while a shortage is
 * refused with both counts in the message.
 */
#include <gtest/gtest.h>

#include "convert/screen_image.h"

namespace {

// A header with the given marker, segment, offset and length, then `data` bytes
// counting up from 1.
std::vector<uint8_t> ScreenFile(size_t length, size_t data, uint8_t marker = 0xFD,
                                uint16_t segment = 0xA000, uint16_t offset = 0) {
    // Segment, offset and length are stored low byte first, so a length of 320 becomes 0x40, 0x01.
    // Two bytes can give at most 65535.
    std::vector<uint8_t> bytes{marker,
                               uint8_t(segment),
                               uint8_t(segment >> 8),
                               uint8_t(offset),
                               uint8_t(offset >> 8),
                               uint8_t(length),
                               uint8_t(length >> 8)};
    for (size_t i = 0; i < data; ++i)
        bytes.push_back(uint8_t(i + 1));
    return bytes;
}

} // namespace

TEST(ScreenImage, StoresLengthBytesFromTheTopLeftPixel) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t stored;
    };
    const Case cases[] = {
        {"the whole screen", ScreenFile(64000, 64000), 64000},
        {"one row", ScreenFile(320, 320), 320},
        {"nothing", ScreenFile(0, 0), 0},
        {"any marker", ScreenFile(320, 320, 0x00), 320},
        {"any segment and offset", ScreenFile(320, 320, 0xFD, 0x1234, 0x5678), 320},
        {"more bytes than the length", ScreenFile(100, 5000), 100},
        {"past the screen's end", ScreenFile(65535, 65535), 64000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> screen;
        std::string error;
        ASSERT_TRUE(DecodeScreenImage(c.bytes, screen, error)) << error;
        ASSERT_EQ(screen.size(), 64000u);
        // The data wraps from 255 to 0, so byte 255 is expected to be 0 even inside the stored
        // part. From c.stored on, the rest of the screen has to be zero.
        for (size_t i = 0; i < screen.size(); ++i)
            ASSERT_EQ(screen[i], i < c.stored ? uint8_t(i + 1) : 0) << "byte " << i;
    }
}

TEST(ScreenImage, RefusesAFileShorterThanItsHeaderOrItsLength) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Six bytes is the longest file that still lacks a whole header.
    const Case cases[] = {
        {{}, "not a screen image: 0 bytes, too short for its 7-byte header"},
        {{0xFD, 0, 0xA0, 0, 0, 0x40},
         "not a screen image: 6 bytes, too short for its 7-byte header"},
        {ScreenFile(320, 319), "the header gives 320 data bytes, the file holds 319"},
        {ScreenFile(64000, 0), "the header gives 64000 data bytes, the file holds 0"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> screen;
        std::string error;
        EXPECT_FALSE(DecodeScreenImage(c.bytes, screen, error));
        EXPECT_EQ(error, c.message);
    }
}
