// The block routines against the screen memory and the graphics controller.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/video.h"
#include "tile/pixel_block.h"
#include "view_checks.h"

namespace {

// A block of the given size whose pixels come from `pixel`.
template <typename Pixel> std::vector<uint16_t> MakeBlock(int width, int height, Pixel pixel) {
    std::vector<uint16_t> block(2 + (width * height + 1) / 2);
    block[0] = uint16_t(width);
    block[1] = uint16_t(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetBlockPixel(block.data(), int16_t(x), int16_t(y), int16_t(pixel(x, y)));
    return block;
}

uint8_t Background(int offset) {
    return uint8_t(offset * 37 + offset / 320);
}

uint8_t RegisterThree() {
    OutPort(GraphicsIndexPort, DataRotateRegister);
    return InPort(GraphicsDataPort);
}

void SetRegisterThree(uint8_t value) {
    OutPort(GraphicsIndexPort, DataRotateRegister);
    OutPort(GraphicsDataPort, value);
}

class PixelBlocks : public ::testing::Test {
  protected:
    void SetUp() override {
        EnterGraphicsMode();
        for (int i = 0; i < FrameBufferSize; ++i)
            FrameBuffer[i] = Background(i);
    }
    void TearDown() override { EnterGraphicsMode(); }

    // Every byte inside the rectangle is `inside(x, y)` of its block position, every
    // byte outside is the background.
    template <typename Inside>
    void ExpectRectangle(int left, int top, int width, int height, Inside inside) {
        int wrong = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                const int offset = y * ScreenWidth + x;
                const bool in = x >= left && x < left + width && y >= top && y < top + height;
                const int want =
                    in ? inside(x - left, y - top, Background(offset)) : Background(offset);
                if (FrameBuffer[offset] != want && ++wrong <= 5)
                    ADD_FAILURE() << "(" << x << ", " << y << ") is " << int(FrameBuffer[offset])
                                  << ", not " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
};

auto Pattern = [](int x, int y) { return (x * 11 + y * 29 + 1) & 255; };

} // namespace

TEST_F(PixelBlocks, PutWritesExactlyTheRectangle) {
    const struct {
        int width, height, x, y;
    } cases[] = {{20, 20, 124, 22}, {7, 3, 313, 197}, {320, 1, 0, 0}, {1, 200, 0, 0}};
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.x << ", " << c.y);
        const auto block = MakeBlock(c.width, c.height, Pattern);
        PutBlock(block.data(), int16_t(c.x), int16_t(c.y));
        ExpectRectangle(c.x, c.y, c.width, c.height,
                        [](int x, int y, uint8_t) { return Pattern(x, y); });
    }
}

TEST_F(PixelBlocks, GetThenPutAndPutThenGetChangeNothing) {
    auto block = MakeBlock(20, 20, [](int, int) { return 0; });
    const std::vector<uint8_t> screen = ScreenSnapshot();
    GetBlock(block.data(), 124, 22);
    EXPECT_EQ(block[0], 20);
    EXPECT_EQ(block[1], 20);
    EXPECT_EQ(BlockPixel(block.data(), 3, 4), Background(26 * 320 + 127));
    PutBlock(block.data(), 124, 22);
    EXPECT_EQ(ScreenSnapshot(), screen);

    const auto original = MakeBlock(13, 5, Pattern);
    auto copy = original;
    PutBlock(copy.data(), 200, 150);
    GetBlock(copy.data(), 200, 150);
    EXPECT_EQ(copy, original);
}

TEST_F(PixelBlocks, MaskedPutSkipsOnlyTheKeyColour) {
    const auto zeros = MakeBlock(20, 20, [](int, int) { return 0; });
    const std::vector<uint8_t> screen = ScreenSnapshot();
    PutBlockMasked(0, zeros.data(), 124, 22);
    EXPECT_EQ(ScreenSnapshot(), screen);

    // A key outside 0-255 matches no pixel, so the put is a plain one.
    for (int16_t key : {int16_t(256), int16_t(-1)}) {
        SetUp();
        const auto block = MakeBlock(20, 20, [](int x, int y) { return (x + y) % 2 ? 255 : 0; });
        PutBlockMasked(key, block.data(), 124, 22);
        ExpectRectangle(124, 22, 20, 20,
                        [](int x, int y, uint8_t) { return (x + y) % 2 ? 255 : 0; });
    }

    SetUp();
    const auto striped = MakeBlock(20, 20, [](int x, int) { return x % 3 == 0 ? 5 : x; });
    PutBlockMasked(5, striped.data(), 124, 22);
    ExpectRectangle(124, 22, 20, 20, [](int x, int, uint8_t old) {
        return x % 3 == 0 || x == 5 ? old : uint8_t(x);
    });
}

TEST_F(PixelBlocks, TilePixelsLieInTheWordsLowByteFirst) {
    std::array<uint16_t, 202> tile{};
    tile[0] = tile[1] = 20;
    auto* bytes = reinterpret_cast<uint8_t*>(tile.data());
    bytes[403] = 77;
    bytes[24] = 66;
    EXPECT_EQ(BlockPixel(tile.data(), 19, 19), 77);
    EXPECT_EQ(BlockPixel(tile.data(), 0, 1), 66);

    SetBlockPixel(tile.data(), 0, 0, 0x12);
    SetBlockPixel(tile.data(), 1, 0, 0xAB);
    EXPECT_EQ(tile[2], 0xAB12);
    EXPECT_EQ(tile[0], 20);
    EXPECT_EQ(tile[1], 20);
}

TEST_F(PixelBlocks, SetBlockPixelKeepsTheLowEightBits) {
    std::array<uint16_t, 202> tile{};
    tile[0] = tile[1] = 20;
    const struct {
        int16_t colour;
        int16_t stored;
    } cases[] = {{300, 44}, {-1, 255}, {256, 0}, {255, 255}};
    for (const auto& c : cases) {
        SetBlockPixel(tile.data(), 7, 9, c.colour);
        EXPECT_EQ(BlockPixel(tile.data(), 7, 9), c.stored) << c.colour;
    }
}

TEST_F(PixelBlocks, CombiningPutsCombineWithTheOldBytes) {
    const struct {
        void (*put)(const uint16_t*, int16_t, int16_t);
        uint8_t (*combine)(uint8_t, uint8_t);
        const char* name;
    } cases[] = {
        {PutBlockAnd, [](uint8_t a, uint8_t b) { return uint8_t(a & b); }, "and"},
        {PutBlockOr, [](uint8_t a, uint8_t b) { return uint8_t(a | b); }, "or"},
        {PutBlockXor, [](uint8_t a, uint8_t b) { return uint8_t(a ^ b); }, "xor"},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        const auto block = MakeBlock(20, 20, Pattern);
        c.put(block.data(), 124, 22);
        ExpectRectangle(124, 22, 20, 20, [&](int x, int y, uint8_t old) {
            return c.combine(old, uint8_t(Pattern(x, y)));
        });
        EXPECT_EQ(RegisterThree() & 0x18, 0);

        // With the function back at 00 a plain put stores the bytes unchanged.
        PutBlock(block.data(), 124, 22);
        ExpectRectangle(124, 22, 20, 20, [](int x, int y, uint8_t) { return Pattern(x, y); });
    }
}

TEST_F(PixelBlocks, CombiningPutsThatChangeNothing) {
    const std::vector<uint8_t> screen = ScreenSnapshot();
    const auto ones = MakeBlock(20, 20, [](int, int) { return 255; });
    const auto zeros = MakeBlock(20, 20, [](int, int) { return 0; });
    const auto pattern = MakeBlock(20, 20, Pattern);
    PutBlockAnd(ones.data(), 124, 22);
    PutBlockOr(zeros.data(), 124, 22);
    PutBlockXor(pattern.data(), 124, 22);
    PutBlockXor(pattern.data(), 124, 22);
    EXPECT_EQ(ScreenSnapshot(), screen);
}

TEST_F(PixelBlocks, CombiningPutsLeaveTheRotateBitsAlone) {
    const auto zeros = MakeBlock(2, 2, [](int, int) { return 0; });
    for (uint8_t before : {uint8_t(0x00), uint8_t(0xE3), uint8_t(0x1D), uint8_t(0x07)}) {
        for (auto put : {PutBlockAnd, PutBlockOr, PutBlockXor}) {
            SetRegisterThree(before);
            put(zeros.data(), 0, 0);
            EXPECT_EQ(RegisterThree(), before & 0xE7) << int(before);
        }
    }
}

TEST(LoadFileToMemory, ReadsOnlyWhatTheFileHolds) {
    const std::filesystem::path dir = testing::TempDir();
    const std::filesystem::path ten = dir / "tesselcraft_ten_bytes.bin";
    {
        std::ofstream out(ten, std::ios::binary | std::ios::trunc);
        out.write("0123456789", 10);
    }
    std::array<char, 404> buffer;
    buffer.fill('#');
    LoadFileToMemory(ten.c_str(), buffer.data(), 404);
    EXPECT_EQ(std::string(buffer.data(), 12), "0123456789##");
    EXPECT_EQ(buffer[403], '#');

    buffer.fill('#');
    LoadFileToMemory(ten.c_str(), buffer.data(), 4);
    EXPECT_EQ(std::string(buffer.data(), 6), "0123##");

    buffer.fill('#');
    LoadFileToMemory((dir / "tesselcraft_no_such_file.bin").c_str(), buffer.data(), 404);
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), std::string(404, '#'));
    std::filesystem::remove(ten);
}
