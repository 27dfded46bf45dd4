// The DAC registers, the default palette and the graphics controller's latches.
#include <gtest/gtest.h>

#include <array>

#include "palette/palette.h"
#include "palette/palette_inversion.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/video.h"

namespace {
RGBTriple Entry(int16_t index) {
    RGBTriple rgb{};
    GetRGB(index, rgb);
    return rgb;
}

void ExpectEntry(int16_t index, int r, int g, int b) {
    const RGBTriple rgb = Entry(index);
    EXPECT_EQ(rgb.red, r) << "entry " << index;
    EXPECT_EQ(rgb.green, g) << "entry " << index;
    EXPECT_EQ(rgb.blue, b) << "entry " << index;
}

class PaletteHardware : public ::testing::Test {
  protected:
    void SetUp() override { EnterGraphicsMode(); }
};
} // namespace

TEST_F(PaletteHardware, DefaultPaletteNamedColours) {
    ExpectEntry(0, 0, 0, 0);
    ExpectEntry(4, 42, 0, 0);   // red
    ExpectEntry(9, 21, 21, 63); // light blue
    ExpectEntry(15, 63, 63, 63);
    ExpectEntry(19, 11, 11, 11); // dark grey
    ExpectEntry(40, 63, 0, 0);   // bright red
}

TEST_F(PaletteHardware, DefaultPaletteStructure) {
    const std::array<uint8_t, 768>& p = DefaultPalette();
    auto rgb = [&](int i) { return std::array<int, 3>{p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}; };
    // 16 standard colours: the low-intensity ones use 0 and 42, the bright ones add 21,
    // and colour 6 is brown (42, 21, 0).
    const std::array<std::array<int, 3>, 16> standard = {{{0, 0, 0},
                                                          {0, 0, 42},
                                                          {0, 42, 0},
                                                          {0, 42, 42},
                                                          {42, 0, 0},
                                                          {42, 0, 42},
                                                          {42, 21, 0},
                                                          {42, 42, 42},
                                                          {21, 21, 21},
                                                          {21, 21, 63},
                                                          {21, 63, 21},
                                                          {21, 63, 63},
                                                          {63, 21, 21},
                                                          {63, 21, 63},
                                                          {63, 63, 21},
                                                          {63, 63, 63}}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rgb(i), standard[size_t(i)]) << i;
    // 16 greys rising from black to white.
    for (int i = 16; i < 32; ++i) {
        EXPECT_EQ(rgb(i)[0], rgb(i)[1]);
        EXPECT_EQ(rgb(i)[1], rgb(i)[2]);
        if (i > 16) {
            EXPECT_GT(rgb(i)[0], rgb(i - 1)[0]);
        }
    }
    EXPECT_EQ(rgb(16)[0], 0);
    EXPECT_EQ(rgb(31)[0], 63);
    // Nine runs of 24 hues: each starts at blue and reaches red at step 8, yellow at 12,
    // green at 16 and cyan at 20, at its run's strongest and weakest levels.
    for (int run = 0; run < 9; ++run) {
        const int base = 32 + run * 24;
        const int hi = rgb(base)[2], lo = rgb(base)[0];
        EXPECT_GT(hi, lo) << run;
        EXPECT_EQ(rgb(base), (std::array<int, 3>{lo, lo, hi})) << run;
        EXPECT_EQ(rgb(base + 4), (std::array<int, 3>{hi, lo, hi})) << run;
        EXPECT_EQ(rgb(base + 8), (std::array<int, 3>{hi, lo, lo})) << run;
        EXPECT_EQ(rgb(base + 12), (std::array<int, 3>{hi, hi, lo})) << run;
        EXPECT_EQ(rgb(base + 16), (std::array<int, 3>{lo, hi, lo})) << run;
        EXPECT_EQ(rgb(base + 20), (std::array<int, 3>{lo, hi, hi})) << run;
        for (int step = 0; step < 24; ++step)
            for (int c : rgb(base + step))
                EXPECT_TRUE(c >= lo && c <= hi) << run << "/" << step;
    }
    // Strong, medium and dim brightness, each at high, medium and low saturation.
    EXPECT_EQ(rgb(32)[2], 63);
    EXPECT_EQ(rgb(104)[2], 28);
    EXPECT_EQ(rgb(176)[2], 16);
    ExpectEntry(56, 31, 31, 63);
    ExpectEntry(80, 45, 45, 63);
    ExpectEntry(33, 16, 0, 63);
    for (int i = 248; i < 256; ++i)
        EXPECT_EQ(rgb(i), (std::array<int, 3>{0, 0, 0})) << i;
}

TEST_F(PaletteHardware, InversionAndBack) {
    InvertPalette();
    ExpectEntry(0, 63, 63, 63);
    ExpectEntry(40, 0, 63, 63);
    InvertPalette();
    EXPECT_EQ(DacEntries(), DefaultPalette());

    SetRGB(77, {10, 20, 30});
    InvertPalette();
    ExpectEntry(77, 53, 43, 33);
}

TEST_F(PaletteHardware, SetAndGetOneEntry) {
    SetRGB(5, {1, 2, 3});
    ExpectEntry(5, 1, 2, 3);
    ExpectEntry(6, 42, 21, 0); // neighbours untouched
    ExpectEntry(256, 0, 0, 0); // only the low eight bits of the index count
    SetRGB(256 + 7, {9, 9, 9});
    ExpectEntry(7, 9, 9, 9);
}

TEST_F(PaletteHardware, DataRegisterKeepsSixBitsAndRunsOnByItself) {
    OutPort(DacWriteIndexPort, 255);
    for (uint8_t v : {65, 255, 64, 1, 2, 3}) // entry 255, then on to entry 0
        OutPort(DacDataPort, v);
    ExpectEntry(255, 1, 63, 0);
    ExpectEntry(0, 1, 2, 3);
    OutPort(DacReadIndexPort, 255);
    EXPECT_EQ(InPort(DacDataPort), 1);
    EXPECT_EQ(InPort(DacDataPort), 63);
    EXPECT_EQ(InPort(DacDataPort), 0);
    EXPECT_EQ(InPort(DacDataPort), 1); // entry 0 red
}

TEST_F(PaletteHardware, GraphicsModeBringsBackTheDefaultPalette) {
    InvertPalette();
    EnterGraphicsMode();
    EXPECT_EQ(DacEntries(), DefaultPalette());
}

TEST_F(PaletteHardware, LatchedWritesCombineWithTheOldByte) {
    struct Case {
        uint8_t function;
        uint8_t expected;
    };
    const Case cases[] = {
        {0x00, 0x3C}, {0x08, 0x3C & 0xA5}, {0x10, 0x3C | 0xA5}, {0x18, 0x3C ^ 0xA5}};
    for (const Case& c : cases) {
        VideoMemory[1000] = 0xA5;
        OutPort(GraphicsIndexPort, DataRotateRegister);
        OutPort(GraphicsDataPort, c.function);
        ReadVideoByte(1000);
        WriteVideoByte(1000, 0x3C);
        EXPECT_EQ(VideoMemory[1000], c.expected) << int(c.function);
    }
    // The rotate count turns the byte before it is combined.
    OutPort(GraphicsIndexPort, DataRotateRegister);
    OutPort(GraphicsDataPort, 0x01);
    WriteVideoByte(1000, 0x03);
    EXPECT_EQ(VideoMemory[1000], 0x81);
    OutPort(GraphicsIndexPort, DataRotateRegister);
    EXPECT_EQ(InPort(GraphicsDataPort), 0x01);
}
