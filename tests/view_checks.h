#pragma once
// Checks shared by the screen, tile and palette suites: where the tile and the cursors
// show, and what a readout must say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ports.h"
#include "platform/video.h"

inline std::vector<uint8_t> ScreenSnapshot() {
    return std::vector<uint8_t>(FrameBuffer, FrameBuffer + FrameBufferSize);
}

// Tile pixel (x, y) as the Tile block holds it: byte 4 + 20y + x.
inline uint8_t TileByte(const uint16_t* tile, int x, int y) {
    return reinterpret_cast<const uint8_t*>(tile)[4 + 20 * y + x];
}

// The tile pixel shows at actual size at (124 + x, 22 + y) and magnified in the 4x4
// square at (21 + 5x, 21 + 5y).
inline ::testing::AssertionResult TilePixelShows(int x, int y, int colour) {
    const int preview = FrameBuffer[(22 + y) * ScreenWidth + 124 + x];
    if (preview != colour)
        return ::testing::AssertionFailure()
               << "preview pixel (" << x << ", " << y << ") is " << preview << ", not " << colour;
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
            const int cell = FrameBuffer[(21 + 5 * y + dy) * ScreenWidth + 21 + 5 * x + dx];
            if (cell != colour)
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") has " << cell << " at (" << dx << ", "
                       << dy << "), not " << colour;
        }
    return ::testing::AssertionSuccess();
}

// On the outline of the box from (left, top) to (left + 5, top + 5).
inline bool OnCursorOutline(int x, int y, int left, int top) {
    const bool inX = x >= left && x <= left + 5;
    const bool inY = y >= top && y <= top + 5;
    return (inX && (y == top || y == top + 5)) || (inY && (x == left || x == left + 5));
}

// Every pixel of the ZoomGrid's lines: 40 on the outline of the cell under the tile
// cursor, 19 everywhere else.
inline ::testing::AssertionResult GridLinesShowCursorAt(int cx, int cy) {
    for (int y = 20; y <= 120; ++y)
        for (int x = 20; x <= 120; ++x) {
            if ((x - 20) % 5 != 0 && (y - 20) % 5 != 0)
                continue;
            const int want = OnCursorOutline(x, y, 20 + 5 * cx, 20 + 5 * cy) ? 40 : 19;
            const int got = FrameBuffer[y * ScreenWidth + x];
            if (got != want)
                return ::testing::AssertionFailure()
                       << "grid pixel (" << x << ", " << y << ") is " << got << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

// The palette grid area, gaps included: the swatches in 8c + r, the outline of the
// swatch under the palette cursor in 40, every other gap pixel in 0.
inline ::testing::AssertionResult PaletteGridShowsCursorAt(int cc, int cr) {
    for (int y = 154; y <= 194; ++y)
        for (int x = 4; x <= 164; ++x) {
            int want = 0;
            const int c = (x - 5) / 5, r = (y - 155) / 5;
            if (x >= 5 && y >= 155 && (x - 5) % 5 != 4 && (y - 155) % 5 != 4 && c < 32 && r < 8)
                want = 8 * c + r;
            if (OnCursorOutline(x, y, 4 + 5 * cc, 154 + 5 * cr))
                want = 40;
            const int got = FrameBuffer[y * ScreenWidth + x];
            if (got != want)
                return ::testing::AssertionFailure()
                       << "palette pixel (" << x << ", " << y << ") is " << got << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

// What the ColourReadout says for a colour: its index and the components the display
// palette holds for it now.
inline std::string ColourReadoutFor(int colour) {
    const auto& dac = DacEntries();
    std::string text = " " + std::to_string(colour);
    for (int i = 0; i < 3; ++i)
        text += ", " + std::to_string(dac[size_t(colour * 3 + i)]);
    return text + std::string(16 - text.size(), ' ');
}
