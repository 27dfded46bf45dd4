/*
 * Draws circles and flood fills into the global FrameBuffer through a clip window and compares the
 * result with pixels worked out independently. For circles the reference comes from stepping one
 * eighth of the figure, mirroring each step eight ways and dropping what falls outside the window.
 * FrameBuffer and the clip window are shared state: the fixture resets both before a test, and
 * within a test the helpers or loops put the background value 7 back before the next drawing.
 * SetClipWindow also fills its rectangle with the colour it is given, so passing 7 sets the limits
 * without altering a blank screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "circle_stepping.h"
#include "platform/clip_window.h"
#include "platform/video.h"

namespace {
// All four edges belong to the window, so a one-pixel window has left == right and top == bottom.
// Loops and tests over it must use <=.
struct Window {
    int left, top, right, bottom;
};

constexpr Window WholeScreen{0, 0, ScreenWidth - 1, ScreenHeight - 1};
// Spans 143 - 124 + 1 = 20 columns and 41 - 22 + 1 = 20 rows, which is where the 400 pixels in the
// fill test come from.
constexpr Window Preview{124, 22, 143, 41};

class ClipWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetClipWindow();
        std::memset(FrameBuffer, 7, FrameBufferSize);
    }
    // Also runs after a failed ASSERT, so a window left set by an early return does not reach the
    // next test.
    void TearDown() override { ResetClipWindow(); }
};

int Pixel(int x, int y) {
    return FrameBuffer[y * ScreenWidth + x];
}

// The circle stepped through its whole eighth, pixel by pixel, into a copy of the screen.
std::vector<uint8_t> SteppedCircle(const Window& w, int x, int y, int radius, int colour) {
    // Starts from what FrameBuffer holds now, so this must be called before DrawCircle; afterwards
    // the copy would already contain the circle under test.
    std::vector<uint8_t> screen(FrameBuffer, FrameBuffer + FrameBufferSize);
    // The window check comes before the index is formed, because offsets from an off-screen centre
    // can be negative and would wrap when cast to size_t.
    auto plot = [&](long px, long py) {
        if (px >= w.left && px <= w.right && py >= w.top && py <= w.bottom)
            screen[size_t(py * ScreenWidth + px)] = uint8_t(colour);
    };
    // Only vertical offsets go through ScaledForCircle, also when a and b swap roles. Scaling the
    // horizontal ones too would give a smaller figure with different proportions.
    StepCircleEighth(radius, [&](long a, long b) {
        plot(x + a, y + ScaledForCircle(b));
        plot(x - a, y + ScaledForCircle(b));
        plot(x + a, y - ScaledForCircle(b));
        plot(x - a, y - ScaledForCircle(b));
        plot(x + b, y + ScaledForCircle(a));
        plot(x - b, y + ScaledForCircle(a));
        plot(x + b, y - ScaledForCircle(a));
        plot(x - b, y - ScaledForCircle(a));
    });
    return screen;
}

// Draws with the window set (filled with 7, as the screen is) and compares every byte.
void ExpectSteppedPixels(const Window& w, int x, int y, int radius) {
    SetClipWindow(w.left, w.top, w.right, w.bottom, 7);
    const std::vector<uint8_t> expected = SteppedCircle(w, x, y, radius, 3);
    DrawCircle(x, y, radius, 3);
    // Reset before the ASSERT, which returns from this helper on failure. That return ends the
    // helper only, so the loops of the calling test go on.
    ResetClipWindow();
    ASSERT_EQ(std::memcmp(expected.data(), FrameBuffer, FrameBufferSize), 0)
        << "centre (" << x << ", " << y << ") radius " << radius << " window (" << w.left << ", "
        << w.top << ")-(" << w.right << ", " << w.bottom << ")";
    std::memset(FrameBuffer, 7, FrameBufferSize);
}

// Scans row by row and left to right. Lists compared with the result must be in that order: by y
// first, then by x.
std::vector<std::pair<int, int>> PixelsOf(int colour, const Window& w) {
    std::vector<std::pair<int, int>> found;
    for (int y = w.top; y <= w.bottom; ++y)
        for (int x = w.left; x <= w.right; ++x)
            if (Pixel(x, y) == colour)
                found.emplace_back(x, y);
    return found;
}
} // namespace

TEST_F(ClipWindowTest, SetClipWindowFillsTheRectangleEdgesIncludedAndNothingElse) {
    SetClipWindow(124, 22, 143, 41, 255);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inside = x >= 124 && x <= 143 && y >= 22 && y <= 41;
            ASSERT_EQ(Pixel(x, y), inside ? 255 : 7) << x << ", " << y;
        }
}

TEST_F(ClipWindowTest, SmallCirclesHaveTheirStatedShapes) {
    DrawCircle(50, 60, 0, 3);
    // Radius 0 makes all eight mirrored points fall on the centre, leaving one pixel.
    EXPECT_EQ(PixelsOf(3, WholeScreen), (std::vector<std::pair<int, int>>{{50, 60}}));

    std::memset(FrameBuffer, 7, FrameBufferSize);
    DrawCircle(50, 60, 1, 3);
    EXPECT_EQ(PixelsOf(3, WholeScreen),
              (std::vector<std::pair<int, int>>{{50, 59}, {49, 60}, {51, 60}, {50, 61}}));
}

TEST_F(ClipWindowTest, ReachesTheRadiusAcrossAndTheScaledRadiusUpAndDown) {
    for (int radius : {2, 10, 37, 90}) {
        std::memset(FrameBuffer, 7, FrameBufferSize);
        DrawCircle(160, 100, radius, 3);
        // The starting values lie off the screen on the wrong side, so a circle that drew nothing
        // fails the four checks below.
        int minX = 999, maxX = -1, minY = 999, maxY = -1;
        for (auto [x, y] : PixelsOf(3, WholeScreen)) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        // Multiplies by 213/256, with the added 128 rounding to the nearest whole number: radius
        // 10 gives 2258 / 256 = 8, radius 90 gives 19298 / 256 = 75. With the centre at row 100,
        // the largest figure spans rows 25 to 175.
        const int half = (213 * radius + 128) / 256;
        EXPECT_EQ(minX, 160 - radius) << radius;
        EXPECT_EQ(maxX, 160 + radius) << radius;
        EXPECT_EQ(minY, 100 - half) << radius;
        EXPECT_EQ(maxY, 100 + half) << radius;
    }
}

TEST_F(ClipWindowTest, OnlyPixelsInsideTheWindowChange) {
    SetClipWindow(124, 22, 143, 41, 7);
    // Radius 10 spans columns 124 to 144, so only the rightmost column lies past the window's edge
    // at 143. Its rows, 24 to 40, fit inside.
    DrawCircle(134, 32, 10, 3);
    ResetClipWindow();
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (x < 124 || x > 143 || y < 22 || y > 41) {
                ASSERT_EQ(Pixel(x, y), 7) << x << ", " << y;
            }
    EXPECT_EQ(Pixel(124, 32), 3); // the left end of the figure lies on the window's edge
}

// The skipping of columns that cannot reach the window must not change a single pixel.
TEST_F(ClipWindowTest, ClippedStepsGiveThePixelsOfTheFullStepping) {
    for (int radius = 0; radius <= 120; ++radius)
        for (int cx : {124, 130, 143})
            for (int cy : {22, 35, 41})
                ExpectSteppedPixels(Preview, cx, cy, radius);
    // Windows near where the eighth ends, so that the last steps are reached by a jump.
    for (int radius = 0; radius <= 400; ++radius) {
        // 707/1000 approximates the cosine of 45 degrees, where the eighth ends. For radius 100,
        // across is 70, and down is 83 * 707 / 1000 = 58.
        const int across = radius * 707 / 1000, down = (213 * radius + 128) / 256 * 707 / 1000;
        for (int shift = -3; shift <= 3; ++shift) {
            // Puts the upper right diagonal point of the figure at (124 + shift, 41), around the
            // window's bottom left corner. The next call puts the lower left one at (143, 22 +
            // shift), around the top right corner.
            ExpectSteppedPixels(Preview, 124 - across + shift, 41 + down, radius);
            ExpectSteppedPixels(Preview, 143 + across, 22 - down + shift, radius);
        }
    }
    for (int radius = 0; radius <= 220; radius += 3)
        for (auto [cx, cy] : {std::pair{160, 100}, {0, 0}, {319, 199}, {-40, 250}, {400, 90}})
            ExpectSteppedPixels(WholeScreen, cx, cy, radius);
}

TEST_F(ClipWindowTest, HugeRadiiUpTo32767AreExactWithoutOverflow) {
    const int radii[] = {1000, 4095, 4096, 23169, 23170, 30000, 32766, 32767};
    for (int radius : radii) {
        for (auto [cx, cy] : {std::pair{133, 31}, {124, 22}, {143, 41}})
            ExpectSteppedPixels(Preview, cx, cy, radius);
        // Centres placed so that the figure passes through the window, on each kind of side.
        const int half = (213 * radius + 128) / 256;
        // The four Preview calls bring the right, left, top and bottom end of the figure into the
        // window in turn: here the right end lands on (134, 32).
        ExpectSteppedPixels(Preview, 134 - radius, 32, radius);
        ExpectSteppedPixels(Preview, 134 + radius, 30, radius);
        ExpectSteppedPixels(Preview, 130, 32 + half, radius);
        ExpectSteppedPixels(Preview, 138, 32 - half, radius);
        ExpectSteppedPixels(WholeScreen, 160, 100, radius);
        // Seven tenths is close to the diagonal again. For radius 1000, half is 832 and the centre
        // is (-540, 682), so the upper right arc passes near (160, 100).
        ExpectSteppedPixels(WholeScreen, 160 - radius * 7 / 10, 100 + half * 7 / 10, radius);
    }
}

namespace {
// The row is already scaled, so adding the centre gives a screen position directly.
struct Offset {
    long x, y;
};

// Every pixel of the full stepping, relative to the centre, and the last column it reaches.
std::vector<Offset> SteppedOffsets(int radius, long& lastColumn, long& lastRow) {
    std::vector<Offset> offsets;
    const auto [endA, endB] = StepCircleEighth(radius, [&](long a, long b) {
        for (long sx : {1, -1})
            for (long sy : {1, -1}) {
                // Points on an axis or on the diagonal are recorded more than once; the caller has
                // to remove the repeats before comparing.
                offsets.push_back({sx * a, sy * ScaledForCircle(b)});
                offsets.push_back({sx * b, sy * ScaledForCircle(a)});
            }
    });
    lastColumn = endA;
    // Left unscaled, unlike the rows in offsets, so the caller must scale it before using it as a
    // screen distance.
    lastRow = endB;
    return offsets;
}
} // namespace

// Small windows swept over the place where the eighth ends, for the radii at which the last
// step does not take the row nearest the exact figure; there a jump must walk, not compute.
TEST_F(ClipWindowTest, SmallWindowsWhereTheEighthEndsMatchTheFullStepping) {
    for (int radius : {0, 1, 2, 3, 23, 24, 64, 100, 781, 2174, 26531, 32767}) {
        long lastA = 0, lastB = 0;
        // Stepped once per radius and reused for its 3 * 13 * 13 = 507 windows, as the offsets do
        // not depend on the window.
        const std::vector<Offset> offsets = SteppedOffsets(radius, lastA, lastB);
        const long endX = lastA, endY = (213 * lastB + 128) / 256;
        const long cx = 160 - endX, cy = 100 - endY; // the end of the eighth at (160, 100)
        for (int size : {1, 2, 4})
            for (int top = 100 - 6; top <= 100 + 6; ++top)
                for (int left = 160 - 6; left <= 160 + 6; ++left) {
                    const Window w{left, top, left + size - 1, top + size - 1};
                    SetClipWindow(w.left, w.top, w.right, w.bottom, 7);
                    DrawCircle(int(cx), int(cy), radius, 3);
                    ResetClipWindow();
                    std::vector<std::pair<int, int>> expected;
                    for (const Offset& o : offsets) {
                        const long x = cx + o.x, y = cy + o.y;
                        if (x >= w.left && x <= w.right && y >= w.top && y <= w.bottom)
                            expected.emplace_back(int(x), int(y));
                    }
                    // Matches the row-then-column order of PixelsOf, and brings equal points
                    // together, which std::unique needs to drop them.
                    std::sort(expected.begin(), expected.end(), [](auto p, auto q) {
                        return std::pair{p.second, p.first} < std::pair{q.second, q.first};
                    });
                    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
                    ASSERT_EQ(PixelsOf(3, w), expected)
                        << "radius " << radius << " window at " << left << ", " << top;
                    // Setting the same window again refills it with 7, which wipes the pixels just
                    // drawn without clearing the whole screen.
                    SetClipWindow(w.left, w.top, w.right, w.bottom, 7);
                    ResetClipWindow();
                }
    }
}

TEST_F(ClipWindowTest, FillStopsAtTheFillColourAndGoesNoFurtherThanFourNeighbours) {
    // A diamond of 3 whose sides touch only at corners holds a four-connected fill.
    const int cx = 60, cy = 60;
    // The four writes run along the sides top to right, right to bottom, bottom to left and left
    // to top. Neighbouring wall pixels meet diagonally, so a fill that also moved diagonally would
    // slip through.
    for (int k = 0; k <= 5; ++k) {
        FrameBuffer[(cy - 5 + k) * ScreenWidth + cx + k] = 3;
        FrameBuffer[(cy + k) * ScreenWidth + cx + 5 - k] = 3;
        FrameBuffer[(cy + 5 - k) * ScreenWidth + cx - k] = 3;
        FrameBuffer[(cy - k) * ScreenWidth + cx - 5 + k] = 3;
    }
    FloodFill(cx, cy, 3);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inside = std::abs(x - cx) + std::abs(y - cy) <= 5;
            ASSERT_EQ(Pixel(x, y), inside ? 3 : 7) << x << ", " << y;
        }
}

TEST_F(ClipWindowTest, FillStaysInTheWindowAndIgnoresStartsOutsideOrOnTheColour) {
    SetClipWindow(124, 22, 143, 41, 7);
    FloodFill(100, 30, 3); // outside the window
    EXPECT_TRUE(PixelsOf(3, WholeScreen).empty());
    FloodFill(130, 30, 3);
    // The same count over the whole screen and over the window shows that no filled pixel lies
    // outside it.
    EXPECT_EQ(PixelsOf(3, WholeScreen).size(), 400u);
    EXPECT_EQ(PixelsOf(3, Preview).size(), 400u);

    // Only the fill colour bounds the fill: a pixel of another colour is filled over.
    FrameBuffer[31 * ScreenWidth + 130] = 9;
    FloodFill(130, 30, 5);
    EXPECT_EQ(PixelsOf(5, Preview).size(), 400u);

    // A start on a pixel that already has the fill colour changes nothing.
    std::memset(FrameBuffer, 7, FrameBufferSize);
    FrameBuffer[30 * ScreenWidth + 130] = 5;
    FloodFill(130, 30, 5);
    EXPECT_EQ(PixelsOf(5, WholeScreen).size(), 1u);
}

TEST_F(ClipWindowTest, FillCoversAWholeScreenMazeWithoutRunningOutOfRoom) {
    // Walls on every other row with alternating gaps: one long winding path.
    for (int y = 1; y < ScreenHeight; y += 2) {
        std::memset(FrameBuffer + y * ScreenWidth, 3, ScreenWidth);
        // The gap is at the right end for y = 1, at the left for y = 3, at the right again for y =
        // 5, so the path has to cross the full width between walls.
        const int gap = (y / 2) % 2 == 0 ? ScreenWidth - 1 : 0;
        FrameBuffer[y * ScreenWidth + gap] = 7;
    }
    FloodFill(0, 0, 3);
    // Walls already hold 3, so the count reaches the full screen only if the whole path was
    // filled.
    EXPECT_EQ(PixelsOf(3, WholeScreen).size(), size_t(FrameBufferSize));
    std::memset(FrameBuffer, 7, FrameBufferSize);
    // The screen is blank here, so this fills one open area from the opposite corner instead of a
    // corridor.
    FloodFill(319, 199, 3);
    EXPECT_EQ(PixelsOf(3, WholeScreen).size(), size_t(FrameBufferSize));
}

TEST_F(ClipWindowTest, EveryOutlineHoldsAFillStartedAtItsCentre) {
    for (int radius = 1; radius <= 95; ++radius) {
        std::memset(FrameBuffer, 7, FrameBufferSize);
        DrawCircle(160, 100, radius, 3);
        const size_t outline = PixelsOf(3, WholeScreen).size();
        FloodFill(160, 100, 3);
        const int half = (213 * radius + 128) / 256;
        const auto filled = PixelsOf(3, WholeScreen);
        // Radius 1 encloses just its centre, so the fill adds exactly one pixel to the outline of
        // 4. From radius 2 on it must add at least two.
        EXPECT_GT(filled.size(), radius == 1 ? outline : outline + 1) << radius;
        // Checking the bounding box is enough to catch a leak, since a fill that got through the
        // outline would spread over the open screen beyond it.
        for (auto [x, y] : filled)
            ASSERT_TRUE(std::abs(x - 160) <= radius && std::abs(y - 100) <= half)
                << "radius " << radius << " leaks at " << x << ", " << y;
    }
}
