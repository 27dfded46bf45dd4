// The routines that are written for speed draw exactly what the straightforward
// definitions draw, over many random cases.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/clip_window.h"
#include "platform/font.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/screen_colours.h"
#include "platform/screen_rows.h"
#include "platform/video.h"
#include "tile/pixel_block.h"
#include "tile/zoom_view.h"

namespace {

using Screen = std::vector<uint8_t>;

// Copies the whole of VideoMemory, so a stray write anywhere in it makes a comparison fail.
Screen Snapshot() {
    return {VideoMemory, VideoMemory + VideoMemorySize};
}
// The copy takes its length from s, which must therefore be a whole Snapshot.
void Restore(const Screen& s) {
    std::memcpy(VideoMemory, s.data(), s.size());
}

void Scramble(std::mt19937& random) {
    for (uint8_t& b : VideoMemory)
        b = uint8_t(random());
}

// Each cell filled from its preview pixel, column by column, one pixel at a time.
void ReferenceZoomGrid() {
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) {
            // The preview pixel (x, y) fills a 4 by 4 block, and blocks start 5 pixels apart, so
            // the line between them is left alone. The last block ends at x 119, left of the
            // preview at 124, so painting never changes a pixel still to be read.
            const int c = GetPixel(124 + x, 22 + y);
            for (int py = 21 + 5 * y; py <= 24 + 5 * y; ++py)
                for (int px = 21 + 5 * x; px <= 24 + 5 * x; ++px)
                    SetPixel(px, py, c);
        }
}

// Four-connected region of pixels not of the colour, within the window, one at a time.
void ReferenceFloodFill(int left, int top, int right, int bottom, int x, int y, uint8_t c) {
    // A start outside the window, or on a pixel that already has the colour, fills nothing.
    if (x < left || x > right || y < top || y > bottom || GetPixel(x, y) == c)
        return;
    std::vector<std::pair<int, int>> todo{{x, y}};
    // Pixels are painted before they are queued. The colour thus marks them as visited, each is
    // queued once, and the loop ends.
    SetPixel(x, y, c);
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : next)
            if (n[0] >= left && n[0] <= right && n[1] >= top && n[1] <= bottom &&
                GetPixel(n[0], n[1]) != c) {
                SetPixel(n[0], n[1], c);
                todo.push_back({n[0], n[1]});
            }
    }
}

} // namespace

TEST(FastPaths, ZoomGridEqualsCellByCellPainting) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Scramble(random);
        const Screen start = Snapshot();
        ReferenceZoomGrid();
        const Screen expected = Snapshot();
        // Each version must start from the same screen as the reference, or differences could come
        // from the previous drawing.
        Restore(start);
        RedrawZoomGrid();
        ASSERT_EQ(Snapshot(), expected) << "round " << round;
        Restore(start);
        RedrawZoomGridPortable();
        ASSERT_EQ(Snapshot(), expected) << "portable, round " << round;
    }
}

TEST(FastPaths, ScreenConversionEqualsOneLookupPerPixel) {
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        Scramble(random);
        std::array<uint8_t, 768> dac;
        for (uint8_t& v : dac)
            v = uint8_t(random());
        ColourTable table;
        BuildColourTable(dac, table);
        // A row takes 1280 bytes of pixels and 12 of padding. The buffers start as 0xAB, so
        // writing into the padding would show in the last loop.
        const int pitch = ScreenWidth * 4 + 12; // padding after each row stays untouched
        std::vector<uint8_t> fast(size_t(pitch * ScreenHeight), 0xAB), portable = fast;
        ConvertScreen(FrameBuffer, table, fast.data(), pitch);
        ConvertScreenPortable(FrameBuffer, table, portable.data(), pitch);
        ASSERT_EQ(fast, portable);
        // The two outputs have already been compared in full, so checking one against the
        // definition covers both; every seventh row is sampled.
        for (int y = 0; y < ScreenHeight; y += 7)
            for (int x = 0; x < ScreenWidth; ++x) {
                const uint8_t index = FrameBuffer[y * ScreenWidth + x];
                const uint8_t* pixel = fast.data() + y * pitch + 4 * x;
                // Widens the low 6 bits to 8 by repeating their top two bits at the bottom: 63
                // becomes 252 | 3 = 255, and 32 becomes 128 | 2 = 130. The upper two bits of the
                // entry are ignored.
                auto wide = [](uint8_t v) { return uint8_t(((v & 63) << 2) | ((v & 63) >> 4)); };
                // The three bytes of an entry come out in reverse order, followed by a constant
                // 0xFF.
                ASSERT_EQ(pixel[0], wide(dac[index * 3 + 2u]));
                ASSERT_EQ(pixel[1], wide(dac[index * 3 + 1u]));
                ASSERT_EQ(pixel[2], wide(dac[index * 3u]));
                ASSERT_EQ(pixel[3], 0xFF);
            }
        for (int y = 0; y < ScreenHeight; ++y)
            for (int i = ScreenWidth * 4; i < pitch; ++i)
                ASSERT_EQ(fast[size_t(y * pitch + i)], 0xAB);
    }
}

TEST(FastPaths, FloodFillEqualsPixelByPixelFill) {
    std::mt19937 random(13);
    for (int round = 0; round < 300; ++round) {
        // Sparse or dense walls of the fill colour, in a window anywhere on the screen.
        const uint8_t c = uint8_t(random() % 4);
        const int density = 1 + int(random() % 6);
        // The fill colour is 0-3 and the other pixels are 4-6, so walls arise only where c is
        // chosen. That happens once in density + 1 times, from one in 2 to one in 7.
        for (uint8_t& b : VideoMemory)
            b = uint8_t(random() % (density + 1) == 0 ? c : 4 + random() % 3);
        const int left = int(random() % 300), top = int(random() % 180);
        const int right = std::min(319, left + int(random() % 60));
        const int bottom = std::min(199, top + int(random() % 40));
        // The start can fall up to 2 pixels left of the window or 1 above it, so the case that
        // must fill nothing is tried too.
        const int x = left + int(random() % (right - left + 1)) - 2;
        const int y = top + int(random() % (bottom - top + 1)) - 1;
        const Screen start = Snapshot();
        ReferenceFloodFill(left, top, right, bottom, x, y, c);
        const Screen expected = Snapshot();
        Restore(start);
        SetClipWindow(left, top, right, bottom, 0);
        Restore(start); // only the window setting is wanted, not its fill
        FloodFill(x, y, c);
        // The next round's reference draws with SetPixel on any part of the screen, so this window
        // must not stay set.
        ResetClipWindow();
        ASSERT_EQ(Snapshot(), expected) << "round " << round;
    }
}

TEST(FastPaths, TextEqualsGlyphBitByBit) {
    std::mt19937 random(17);
    EnterGraphicsMode();
    for (int round = 0; round < 500; ++round) {
        const int row = 1 + int(random() % 25), column = 1 + int(random() % 40);
        const int colour = int(random() % 256);
        // Any of the 256 codes can come up, control codes included, and each has to appear as its
        // glyph.
        const unsigned char code = static_cast<unsigned char>(random());
        Locate(row, column);
        SetTextColour(colour);
        PrintText(std::string(1, char(code)), false);
        const Glyph& glyph = GlyphFor(code);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(GetPixel(8 * (column - 1) + x, 8 * (row - 1) + y),
                          (glyph[size_t(y)] & (0x80 >> x)) ? colour : 0)
                    << "code " << int(code);
    }
}

TEST(FastPaths, MaskedPutEqualsSkippingTheKeyPixelByPixel) {
    std::mt19937 random(19);
    for (int round = 0; round < 300; ++round) {
        Scramble(random);
        const int width = 1 + int(random() % 40), height = 1 + int(random() % 20);
        // Two words hold the width and height, then comes one byte per pixel, rounded up to whole
        // words: a 3 by 3 block has 9 pixels and takes 2 + 5 words.
        std::vector<uint16_t> block(2 + size_t(width * height + 1) / 2);
        block[0] = uint16_t(width);
        block[1] = uint16_t(height);
        uint8_t* pixels = reinterpret_cast<uint8_t*>(block.data()) + 4;
        // About a third of the pixels are forced to 7, so that the key 7 has plenty to skip.
        for (int i = 0; i < width * height; ++i)
            pixels[i] = uint8_t(random() % 3 == 0 ? 7 : random());
        // No pixel byte equals -1 or 256, so with these keys the whole block is drawn. Cutting the
        // key to 8 bits would confuse them with 255 and 0.
        const int16_t keys[] = {7, 0, 255, -1, 256};
        const int16_t key = keys[random() % 5];
        // The largest x is 320 - width and the largest y is 200 - height, so the block lies wholly
        // on the screen.
        const int16_t x = int16_t(random() % (321 - width)), y = int16_t(random() % (201 - height));
        const Screen start = Snapshot();
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                if (pixels[j * width + i] != key)
                    SetPixel(x + i, y + j, pixels[j * width + i]);
        const Screen expected = Snapshot();
        Restore(start);
        PutBlockMasked(key, block.data(), x, y);
        ASSERT_EQ(Snapshot(), expected) << "round " << round << " key " << key;
    }
}

TEST(FastPaths, RowCopiesAndFillsEqualTheLibraryOnes) {
    for (int count = 0; count <= 48; ++count) {
        uint8_t from[64], to[64], expected[64];
        for (int i = 0; i < 64; ++i)
            from[i] = uint8_t(i * 31 + 5);
        // The 0xEE bytes on both sides are guards. The longest run covers bytes 3 to 50, and
        // comparing the whole buffer catches a write before or after it.
        std::memset(to, 0xEE, sizeof to);
        std::memcpy(expected, to, sizeof to);
        std::memcpy(expected + 3, from, size_t(count));
        // With a single row the two steps have no effect, so 0 will do.
        CopyRows(to + 3, 0, from, 0, count, 1);
        ASSERT_EQ(std::memcmp(to, expected, sizeof to), 0) << count;
        std::memset(expected + 3, 0x5A, size_t(count));
        FillRow(to + 3, 0x5A, count);
        ASSERT_EQ(std::memcmp(to, expected, sizeof to), 0) << count;
    }
}

// Rows of every length up to 32, several at once, their steps either way and unlike.
TEST(FastPaths, RowsCopiedAsABlockAndReversedEqualTheirDefinitions) {
    for (int count = 0; count <= 32; ++count)
        for (const int toStep : {40, -40})
            for (bool reversed : {false, true}) {
                // Three source rows start 24 bytes apart and the last may be 32 long, which needs
                // 48 + 32 bytes. Above a count of 24 the source rows overlap.
                uint8_t from[2 * 24 + 32], to[200], expected[200];
                for (int i = 0; i < int(sizeof from); ++i)
                    from[i] = uint8_t(i * 31 + 5);
                std::memset(to, 0xEE, sizeof to);
                std::memcpy(expected, to, sizeof to);
                // The rows start at 3, 43 and 83 going forward, or 83, 43 and 3 going back. Steps
                // of 40 leave at least 8 guard bytes after a row of 32.
                const int firstRow = toStep > 0 ? 3 : 83;
                for (int r = 0; r < 3; ++r)
                    for (int i = 0; i < count; ++i)
                        expected[firstRow + toStep * r + i] =
                            from[24 * r + (reversed ? count - 1 - i : i)];
                if (reversed)
                    CopyRowsReversed(to + firstRow, toStep, from, 24, count, 3);
                else
                    CopyRows(to + firstRow, toStep, from, 24, count, 3);
                ASSERT_EQ(std::memcmp(to, expected, sizeof to), 0)
                    << count << (reversed ? " reversed" : "") << ", step " << toStep;
            }
}

TEST(FastPaths, BoxesEqualTheirDefinitionsPixelByPixel) {
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        // Corners range from -10 to 329 across and -10 to 209 down, in either order, so boxes are
        // also cut off at the screen's borders.
        const int x1 = int(random() % 340) - 10, x2 = int(random() % 340) - 10;
        const int y1 = int(random() % 220) - 10, y2 = int(random() % 220) - 10;
        for (LineKind kind : {FilledBox, BoxOutline}) {
            EnterGraphicsMode();
            DrawLine(x1, y1, x2, y2, 9, kind);
            const int left = std::min(x1, x2), right = std::max(x1, x2);
            const int top = std::min(y1, y2), bottom = std::max(y1, y2);
            for (int y = 0; y < ScreenHeight; ++y)
                for (int x = 0; x < ScreenWidth; ++x) {
                    const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                    // Edges are those of the box before cutting: with left at -10, column 0 is
                    // inside and not an edge, so an outline has no left side on the screen.
                    const bool edge = x == left || x == right || y == top || y == bottom;
                    const bool set = inside && (kind == FilledBox || edge);
                    ASSERT_EQ(GetPixel(x, y), set ? 9 : 0) << x << "," << y;
                }
        }
    }
}
