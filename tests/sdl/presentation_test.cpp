// What the window shows: the layout arithmetic, and the presented pixels read back from
// the renderer on the dummy display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "../cycle_oracle.h"
#include "../repeat_formulas.h"
#include "cycling/cycle_clock.h"
#include "dummy_display.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/ports.h"
#include "platform/sdl/sharp_scaling.h"
#include "platform/sdl/tessellation_view.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_layout.h"
#include "platform/video.h"
#include "shell/editor_state.h"

namespace {

struct LayoutCase {
    int width, height;
    bool tessellation;
    OutputRect screen, panel;
};

TEST(WindowLayout, ScreenIsTheLargestCentred4By3AreaAndThePanelStandsBesideIt) {
    const LayoutCase cases[] = {
        {960, 720, false, {0, 0, 960, 720}, {0, 0, 0, 0}},
        {320, 240, false, {0, 0, 320, 240}, {0, 0, 0, 0}},
        {1000, 600, false, {100, 0, 800, 600}, {0, 0, 0, 0}},
        {640, 700, false, {0, 110, 640, 480}, {0, 0, 0, 0}},
        {1920, 1080, false, {240, 0, 1440, 1080}, {0, 0, 0, 0}},
        {1584, 720, true, {0, 0, 960, 720}, {984, 0, 600, 720}},
        {1584, 1000, true, {0, 140, 960, 720}, {984, 140, 600, 720}},
        {1800, 720, true, {108, 0, 960, 720}, {1092, 0, 600, 720}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const WindowLayout layout = LayoutWindow(c.width, c.height, c.tessellation);
        EXPECT_EQ(layout.screen.x, c.screen.x);
        EXPECT_EQ(layout.screen.y, c.screen.y);
        EXPECT_EQ(layout.screen.w, c.screen.w);
        EXPECT_EQ(layout.screen.h, c.screen.h);
        EXPECT_EQ(layout.panel.x, c.panel.x);
        EXPECT_EQ(layout.panel.y, c.panel.y);
        EXPECT_EQ(layout.panel.w, c.panel.w);
        EXPECT_EQ(layout.panel.h, c.panel.h);
    }
}

TEST(WindowLayout, TessellationKeepsThePixelAspectOfTheScreenWithTheNameUnderIt) {
    // The panel beside a 960x720 screen: 720 rows for 200, so the text row is 29 high.
    const OutputRect area = TessellationArea({984, 0, 600, 720});
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.h, 720 - 2 * 29);
    EXPECT_EQ(area.w, 552);
    EXPECT_EQ(area.x, 984 + 24);
    const OutputRect name = LayoutNameArea({984, 0, 600, 720}, "half-drop");
    EXPECT_EQ(name.y, area.h + 14);
    EXPECT_EQ(name.h, 29);
    EXPECT_EQ(name.w, 218); // 9 cells of 8 pixels, each 29/8 high and 5/6 of that wide
    EXPECT_EQ(name.x, 984 + (600 - 218) / 2);

    const OutputRect panels[] = {{984, 0, 600, 720},
                                 {0, 0, 1000, 360},
                                 {10, 20, 200, 1000},
                                 {0, 0, 201, 240},
                                 {5, 7, 640, 480}};
    for (const OutputRect& panel : panels) {
        SCOPED_TRACE(testing::Message() << panel.w << "x" << panel.h);
        const OutputRect tiles = TessellationArea(panel);
        // 5 units wide to 6 high, within a pixel's rounding; as wide or as tall as there is room.
        EXPECT_LE(std::abs(tiles.w * 6 - tiles.h * 5), 6);
        EXPECT_TRUE(tiles.w == panel.w || tiles.h == panel.h - 2 * ((panel.h * 8 + 100) / 200));
        EXPECT_LE(std::abs(2 * (tiles.x - panel.x) - (panel.w - tiles.w)), 1);
        EXPECT_EQ(tiles.y, panel.y);
        for (const RepeatLayout layout : everyRepeatLayout) {
            const std::string_view text = RepeatLayoutName(layout);
            const OutputRect label = LayoutNameArea(panel, text);
            EXPECT_GT(label.y, tiles.y + tiles.h);
            EXPECT_LE(label.y + label.h, panel.y + panel.h);
            EXPECT_LE(std::abs(label.w * 6 - label.h * 5 * int(text.size())), 6);
            EXPECT_LE(std::abs(2 * (label.x - panel.x) - (panel.w - label.w)), 1);
        }
    }
}

TEST(WindowLayout, IntermediateSizesAreTheSmallestCoveringMultiples) {
    EXPECT_EQ(CoveringMultiple(960, 320), 960);
    EXPECT_EQ(CoveringMultiple(961, 320), 1280);
    EXPECT_EQ(CoveringMultiple(720, 200), 800);
    EXPECT_EQ(CoveringMultiple(1, 200), 200);
    EXPECT_EQ(CoveringMultiple(0, 200), 200);
}

// On a renderer that draws on the processor the screen is scaled there in one pass: each
// target pixel the linear sample at its centre of the source blown up by whole factors, as
// the two passes of a graphics card make it, to a unit of rounding.
TEST(SharpScaling, OnTheProcessorIsTheLinearSampleOfTheWholeMultiple) {
    constexpr int Width = 7, Height = 5;
    std::vector<uint32_t> source(Width * Height);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = 0xFF000000u | uint32_t(i * 0x2F1B37u & 0xFFFFFF);
    const int sizes[][2] = {{7, 5}, {21, 15}, {20, 12}, {9, 13}, {50, 6}};
    for (const auto& size : sizes) {
        const int width = size[0], height = size[1];
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        SharpStage stage;
        std::vector<uint32_t> out(size_t(width * height));
        ScaleSharp(source.data(), Width, Height, stage, width, height, out.data(), width * 4);
        const int stageWidth = CoveringMultiple(width, Width);
        const int stageHeight = CoveringMultiple(height, Height);
        // The stage texel nearest below and the one after, and how far between.
        const auto sample = [](int t, int target, int stageLength, int sourceLength, int& first,
                               int& second, double& share) {
            const double at = (t + 0.5) * stageLength / target - 0.5;
            const int near = std::min(int(std::floor(at)), stageLength - 1);
            first = near * sourceLength / stageLength;
            second = std::min(near + 1, stageLength - 1) * sourceLength / stageLength;
            share = at - std::floor(at);
        };
        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int x0, x1, y0, y1;
                double fx, fy;
                sample(x, width, stageWidth, Width, x0, x1, fx);
                sample(y, height, stageHeight, Height, y0, y1, fy);
                for (int shift = 0; shift < 24; shift += 8) {
                    const auto c = [&](int sx, int sy) {
                        return double(source[size_t(sy * Width + sx)] >> shift & 255);
                    };
                    const double want = (c(x0, y0) * (1 - fx) + c(x1, y0) * fx) * (1 - fy) +
                                        (c(x0, y1) * (1 - fx) + c(x1, y1) * fx) * fy;
                    const int got = int(out[size_t(y * width + x)] >> shift & 255);
                    worst = std::max(worst, int(std::abs(got - want) + 0.5));
                }
                EXPECT_EQ(out[size_t(y * width + x)] >> 24, 0xFFu);
            }
        EXPECT_LE(worst, 2);
    }
}

TEST(WindowLayout, WindowOpensAtTheLargestMultipleThatFitsComfortably) {
    EXPECT_EQ(InitialWindowScale(1280, 1024), 3);
    EXPECT_EQ(InitialWindowScale(1920, 1080), 4);
    EXPECT_EQ(InitialWindowScale(3840, 2160), 8);
    // Three times at least, where the desktop has room for it.
    EXPECT_EQ(InitialWindowScale(1024, 740), 3);
    EXPECT_EQ(InitialWindowScale(800, 600), 2);
    EXPECT_EQ(InitialWindowScale(300, 200), 1);
}

uint32_t Widen(uint8_t component) {
    return uint32_t((component << 2) | (component >> 4));
}

// The colour of an index through a palette: the DAC's, unless another is given.
uint32_t ShownColour(uint8_t index, const std::array<uint8_t, 768>& palette = DacEntries()) {
    return Widen(palette[3 * index]) << 16 | Widen(palette[3 * index + 1]) << 8 |
           Widen(palette[3 * index + 2]);
}

// 256 different colours, so that a pixel shown in its neighbour's colour cannot pass.
void LoadDistinctPalette() {
    OutPort(DacWriteIndexPort, 0);
    for (int i = 0; i < 256; ++i) {
        OutPort(DacDataPort, uint8_t(i & 63));
        OutPort(DacDataPort, uint8_t(i >> 2));
        OutPort(DacDataPort, uint8_t((i * 5) & 63));
    }
}

// Every pixel differs from its four neighbours.
void DrawPattern() {
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            FrameBuffer[y * ScreenWidth + x] = uint8_t(x * 7 + y * 29);
}

struct Output {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x] & 0xFFFFFF; }
};

Output ReadOutput() {
    Output output;
    SDL_GetRendererOutputSize(WindowRenderer(), &output.width, &output.height);
    output.pixels.resize(size_t(output.width) * output.height);
    SDL_RenderReadPixels(WindowRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, output.pixels.data(),
                         output.width * 4);
    return output;
}

// The output pixel that holds the centre of cell (column, row) of a grid laid over an area.
uint32_t CellCentre(const Output& output, const OutputRect& area, int columns, int rows, int column,
                    int row) {
    const int x = area.x + int((2 * column + 1) * int64_t(area.w) / (2 * columns));
    const int y = area.y + int((2 * row + 1) * int64_t(area.h) / (2 * rows));
    return output.At(x, y);
}

int CountScreenMismatches(const Output& output, const OutputRect& area,
                          const std::array<uint8_t, 768>& palette = DacEntries()) {
    int mismatches = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (CellCentre(output, area, ScreenWidth, ScreenHeight, x, y) !=
                ShownColour(FrameBuffer[y * ScreenWidth + x], palette))
                ++mismatches;
    return mismatches;
}

class Presentation : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHostOnDummyDisplay();
        while (TessellationViewOpen())
            ToggleTessellationView();
        editor.repeatLayout = NoRepeat;
        editor.cycleRanges = CycleRanges{};
        editor.cyclingPaused = Off;
        ResetDisplayHardware();
        std::memset(FrameBuffer, 0, FrameBufferSize);
    }
    void ResizeWindow(int width, int height) {
        SDL_SetWindowSize(SDL_GetWindowFromID(WindowID()), width, height);
        HostPumpEvents();
    }
};

TEST_F(Presentation, EveryScreenPixelShowsItsPaletteColourAt4By3) {
    LoadDistinctPalette();
    DrawPattern();
    const int sizes[][2] = {{960, 720}, {1000, 600}, {640, 700}, {1600, 1200}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        ResizeWindow(size[0], size[1]);
        HostIdle();
        const Output output = ReadOutput();
        ASSERT_EQ(output.width, size[0]);
        const OutputRect area = LayoutWindow(output.width, output.height, false).screen;
        EXPECT_EQ(area.w * 3, area.h * 4);
        EXPECT_EQ(CountScreenMismatches(output, area), 0);
        // Black bars beside or above and below, where the window is not 4:3.
        if (area.x > 0) {
            EXPECT_EQ(output.At(area.x - 1, output.height / 2), 0u);
            EXPECT_EQ(output.At(output.width - 1, 0), 0u);
        }
        if (area.y > 0) {
            EXPECT_EQ(output.At(output.width / 2, area.y - 1), 0u);
            EXPECT_EQ(output.At(0, output.height - 1), 0u);
        }
    }
}

TEST_F(Presentation, PresentsOnlyWhenTheScreenOrThePaletteChanged) {
    HostIdle();
    const long presents = PresentCount();
    HostIdle();
    HostIdle();
    EXPECT_EQ(PresentCount(), presents);

    FrameBuffer[320 * 100 + 160] = 40;
    HostIdle();
    EXPECT_EQ(PresentCount(), presents + 1);
    HostIdle();
    EXPECT_EQ(PresentCount(), presents + 1);

    // A palette change recolours the pixel though no screen byte changed.
    OutPort(DacWriteIndexPort, 40);
    OutPort(DacDataPort, 0);
    OutPort(DacDataPort, 63);
    OutPort(DacDataPort, 0);
    HostIdle();
    EXPECT_EQ(PresentCount(), presents + 2);
    const Output output = ReadOutput();
    const OutputRect area = LayoutWindow(output.width, output.height, false).screen;
    EXPECT_EQ(CellCentre(output, area, ScreenWidth, ScreenHeight, 160, 100), 0x00FF00u);

    // Exposure draws the window again.
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    HostPumpEvents();
    HostIdle();
    EXPECT_EQ(PresentCount(), presents + 3);
}

// Cell (column, row) of the name's text: the glyph's pixel lit in white, black around it.
int NameMismatches(const Output& output, const OutputRect& area, std::string_view name) {
    int mismatches = 0;
    const int columns = 8 * int(name.size());
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < columns; ++column) {
            const Glyph& glyph = GlyphFor(static_cast<unsigned char>(name[size_t(column / 8)]));
            const bool lit = glyph[size_t(row)] & (0x80 >> column % 8);
            if (CellCentre(output, area, columns, 8, column, row) != (lit ? 0xFFFFFFu : 0u))
                ++mismatches;
        }
    return mismatches;
}

int TessellationMismatches(const Output& output, const OutputRect& area, RepeatLayout layout,
                           const std::array<uint8_t, 768>& palette = DacEntries()) {
    int mismatches = 0;
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 60; ++column) {
            const FormulaPixel tile = LayoutFormula(layout, column, row);
            const uint8_t index = FrameBuffer[(22 + tile.y) * ScreenWidth + 124 + tile.x];
            if (CellCentre(output, area, 60, 60, column, row) != ShownColour(index, palette))
                ++mismatches;
        }
    return mismatches;
}

// Alt+T only opens and closes the view; what it shows is the repeat that drawing goes
// through, the plain grid while there is none.
TEST_F(Presentation, TheViewShowsTheRepeatInForceWithItsNameAndThePlainGridWithoutOne) {
    LoadDistinctPalette();
    DrawPattern();
    ToggleTessellationView();
    ASSERT_TRUE(TessellationViewOpen());
    // A size at which a screen pixel takes whole output pixels, as the name's do.
    ResizeWindow(1584, 720);
    struct Shown {
        int16_t setting;
        RepeatLayout layout;
        std::string_view caption;
    };
    const Shown cases[] = {{NoRepeat, RepeatLayout::Grid, NoRepeatCaption},
                           {GridRepeat, RepeatLayout::Grid, "grid"},
                           {BrickRepeat, RepeatLayout::Brick, "brick"},
                           {HalfDropRepeat, RepeatLayout::HalfDrop, "half-drop"},
                           {MirrorRepeat, RepeatLayout::Mirror, "mirror"},
                           {NoRepeat, RepeatLayout::Grid, NoRepeatCaption}};
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.caption);
        // No screen byte changes with the setting: the view alone must notice it.
        editor.repeatLayout = c.setting;
        EXPECT_EQ(TessellationViewLayout(), c.layout);
        HostIdle();
        const Output output = ReadOutput();
        const WindowLayout window = LayoutWindow(output.width, output.height, true);
        EXPECT_EQ(CountScreenMismatches(output, window.screen), 0);
        EXPECT_EQ(TessellationMismatches(output, TessellationArea(window.panel), c.layout), 0);
        EXPECT_EQ(NameMismatches(output, LayoutNameArea(window.panel, c.caption), c.caption), 0);
    }

    // Closed, the screen has the window to itself, whatever the repeat.
    editor.repeatLayout = BrickRepeat;
    ToggleTessellationView();
    EXPECT_FALSE(TessellationViewOpen());
    ResizeWindow(960, 720);
    HostIdle();
    const Output closed = ReadOutput();
    EXPECT_EQ(CountScreenMismatches(closed, LayoutWindow(960, 720, false).screen), 0);
}

// The view follows the preview area, the palette and the window's size.
TEST_F(Presentation, TessellationViewFollowsThePreviewAreaAndThePalette) {
    LoadDistinctPalette();
    DrawPattern();
    editor.repeatLayout = BrickRepeat;
    ToggleTessellationView();
    // Sizes at which a screen pixel takes two output pixels or more, as the name's do.
    const int sizes[][2] = {{1584, 720}, {1300, 900}, {1200, 700}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        ResizeWindow(size[0], size[1]);
        FrameBuffer[(22 + size[0] % 20) * ScreenWidth + 124 + size[1] % 20] ^= 0x55;
        HostIdle();
        const Output output = ReadOutput();
        const WindowLayout window = LayoutWindow(output.width, output.height, true);
        EXPECT_EQ(
            TessellationMismatches(output, TessellationArea(window.panel), RepeatLayout::Brick), 0);
        EXPECT_EQ(NameMismatches(output, LayoutNameArea(window.panel, "brick"), "brick"), 0);
    }
    OutPort(DacWriteIndexPort, FrameBuffer[22 * ScreenWidth + 124]);
    OutPort(DacDataPort, 63);
    OutPort(DacDataPort, 0);
    OutPort(DacDataPort, 63);
    HostIdle();
    const Output output = ReadOutput();
    const WindowLayout window = LayoutWindow(output.width, output.height, true);
    EXPECT_EQ(TessellationMismatches(output, TessellationArea(window.panel), RepeatLayout::Brick),
              0);
    EXPECT_EQ(CellCentre(output, TessellationArea(window.panel), 60, 60, 10, 20), 0xFF00FFu);
}

// While ranges cycle the window shows the palette as the rule has it at the moment of the
// present, in the screen and in the tessellation view alike; it presents once for each step
// and no more often, and the DAC keeps the palette as it is. The clock is the real one, so
// the moment is known between the readings before and after.
TEST_F(Presentation, CyclingShowsInTheScreenAndTheViewAtEachStepAndNoMoreOften) {
    LoadDistinctPalette();
    DrawPattern();
    editor.repeatLayout = BrickRepeat;
    ToggleTessellationView();
    ResizeWindow(1584, 720);
    const CycleRanges ranges{2, {{0, 99, 50}, {255, 100, 25}}};
    editor.cycleRanges = ranges;
    const std::array<uint8_t, 768> dac = DacEntries();
    RestartCycling();
    const auto steps = [] { return CycleStepsTaken(25, CyclingElapsedMicroseconds()); };
    for (int round = 0; round < 3; ++round) {
        const int64_t before = CyclingElapsedMicroseconds();
        HostIdle();
        const Output output = ReadOutput();
        const int64_t after = CyclingElapsedMicroseconds();
        const WindowLayout window = LayoutWindow(output.width, output.height, true);
        bool matched = false;
        // Every step boundary between the readings is a moment the present may have seen.
        for (int64_t at = before; !matched && at <= after; at = NextCycleStepAt(ranges, at)) {
            const PaletteComponents shown = OraclePalette(dac, ranges, at);
            matched = CountScreenMismatches(output, window.screen, shown) == 0 &&
                      TessellationMismatches(output, TessellationArea(window.panel),
                                             RepeatLayout::Brick, shown) == 0;
        }
        EXPECT_TRUE(matched) << "round " << round << ", between " << before << " and " << after
                             << " microseconds";
    }
    EXPECT_TRUE(DacEntries() == dac);

    const long presents = PresentCount();
    const int64_t stepsBefore = steps();
    for (int rest = 0; rest < 12; ++rest)
        HostIdle();
    // The first range steps twice for each step of the second, so each of its steps shows.
    const int64_t stepsTaken = 2 * (steps() - stepsBefore) + 1;
    EXPECT_LE(PresentCount() - presents, stepsTaken + 1);
    EXPECT_GE(PresentCount() - presents, 1);

    // Paused, the palette as it is.
    editor.cyclingPaused = On;
    HostIdle();
    const Output paused = ReadOutput();
    EXPECT_EQ(CountScreenMismatches(paused, LayoutWindow(paused.width, paused.height, true).screen),
              0);
    editor.cycleRanges = CycleRanges{};
    editor.cyclingPaused = Off;
}

// Entries 128-255 everywhere, which no range below holds, and the cycled entries in lines,
// single pixels at the corners and at the edges of 8-pixel groups, a box, and the preview
// area that the tessellation view repeats.
void DrawFewCyclingPixels() {
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            FrameBuffer[y * ScreenWidth + x] = uint8_t(128 + (x * 7 + y * 29) % 128);
    const auto put = [](int x, int y, int index) {
        FrameBuffer[y * ScreenWidth + x] = uint8_t(index);
    };
    put(0, 0, 1);
    put(319, 0, 5);
    put(0, 199, 12);
    put(319, 199, 30);
    put(7, 50, 2);
    put(8, 51, 3);
    put(15, 52, 11);
    put(16, 52, 11);
    for (int y = 10; y <= 150; ++y)
        put(100, y, 4);
    for (int x = 30; x <= 290; ++x)
        put(x, 120, 13);
    for (int y = 60; y <= 75; ++y)
        for (int x = 40; x <= 59; ++x)
            put(x, y, (x + y) % 10);
    for (int y = 22; y <= 41; ++y)
        for (int x = 124; x <= 143; x += 2)
            put(x + y % 2, y, y % 3 ? 14 : 31);
}

// A step of the cycling draws again only the pixels in the entries it moved, and leaves the
// window byte for byte as presenting it whole would: at sizes that scale the screen by
// whole and by broken factors, with the tessellation view and without, and after the
// screen changed between steps. Ranges in both directions and at two rates; two entries
// of one colour, so that some steps change only part of their range.
TEST_F(Presentation, AStepDrawsOnlyWhatItRecolouredAndLeavesWhatAWholePresentShows) {
    LoadDistinctPalette();
    OutPort(DacWriteIndexPort, 31);
    for (int c = 0; c < 3; ++c)
        OutPort(DacDataPort, DacEntries()[3 * 30 + size_t(c)]);
    const PaletteComponents dac = DacEntries();
    const CycleRanges ranges{3, {{0, 9, 50}, {19, 10, 25}, {30, 33, 50}}};
    editor.repeatLayout = HalfDropRepeat;
    struct Size {
        int width, height;
        bool tessellation;
    };
    const Size sizes[] = {
        {960, 720, false}, {1000, 600, false}, {1584, 720, true}, {1300, 900, true}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        DrawFewCyclingPixels();
        if (TessellationViewOpen() != size.tessellation)
            ToggleTessellationView();
        ResizeWindow(size.width, size.height);
        PresentThrough(dac);
        for (int step = 1; step <= 10; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            if (step == 5) {
                // Cycled entries where there were none, on the screen and in the tile.
                FrameBuffer[170 * ScreenWidth + 20] = 6;
                FrameBuffer[25 * ScreenWidth + 141] = 7;
                PresentThrough(OraclePalette(dac, ranges, (step - 1) * 20'000));
            }
            const PaletteComponents shown = OraclePalette(dac, ranges, step * 20'000);
            // Painted where no step draws: a whole present would paint over it.
            const OutputRect screen =
                LayoutWindow(size.width, size.height, size.tessellation).screen;
            const int markX = screen.x + (2 * 250 + 1) * screen.w / (2 * ScreenWidth);
            const int markY = screen.y + (2 * 170 + 1) * screen.h / (2 * ScreenHeight);
            SDL_SetRenderDrawColor(WindowRenderer(), 1, 2, 3, 255);
            SDL_RenderDrawPoint(WindowRenderer(), markX, markY);
            const long presents = PresentCount();
            PresentThrough(shown);
            EXPECT_EQ(PresentCount(), presents + 1);
            const Output stepped = ReadOutput();
            EXPECT_EQ(stepped.At(markX, markY), 0x010203u) << "the step presented the whole window";
            WindowNeedsRedraw();
            PresentThrough(shown);
            const Output whole = ReadOutput();
            ASSERT_EQ(stepped.pixels.size(), whole.pixels.size());
            int differ = 0;
            std::string first;
            for (int y = 0; y < whole.height; ++y)
                for (int x = 0; x < whole.width; ++x)
                    if ((x != markX || y != markY) && stepped.At(x, y) != whole.At(x, y) &&
                        differ++ == 0)
                        first = testing::PrintToString(std::pair(x, y));
            EXPECT_EQ(differ, 0) << "first at " << first;
        }
    }
    editor.repeatLayout = NoRepeat;
}

} // namespace
