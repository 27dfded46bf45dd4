// Lines, boxes, pixels and text on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/screen.h"
#include "platform/video.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels a drawing leaves in colour 1 on a cleared screen.
template <typename Draw> Pixels Drawn(Draw draw) {
    // The reset leaves video memory all 0, so pixels of colour 1 can come from nowhere but the
    // callback. The callback has to draw in 1, since other colours are passed over.
    EnterGraphicsMode();
    draw();
    Pixels set;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (FrameBuffer[y * ScreenWidth + x] == 1)
                set.insert({x, y});
    return set;
}

Pixels LinePixels(int x1, int y1, int x2, int y2) {
    return Drawn([&] { DrawLine(x1, y1, x2, y2, 1, PlainLine); });
}

// The same for lines within rows 40-69, looking at those rows only, so that a large
// number of lines can be checked quickly.
Pixels PatchLinePixels(int x1, int y1, int x2, int y2) {
    uint8_t* rows = FrameBuffer + 40 * ScreenWidth;
    // These 30 rows alone are cleared and read back, so both ends must lie in them; the caller's
    // offset keeps y between 50 and 62.
    std::memset(rows, 0, 30 * ScreenWidth);
    DrawLine(x1, y1, x2, y2, 1, PlainLine);
    Pixels set;
    // The index gives the place back: i = 3210 is x 10 in the patch's row 10, which is screen row
    // 50.
    for (int i = 0; i < 30 * ScreenWidth; ++i)
        if (rows[i] == 1)
            set.insert({i % ScreenWidth, 40 + i / ScreenWidth});
    return set;
}

// The pixels of a plain line in closed form: the minor coordinate moves on once the
// exact line is a quarter of the way past a pixel.
Pixels ClosedFormLine(int x1, int y1, int x2, int y2) {
    // Sorting by x makes dx zero or more, so both directions give the same set. A vertical line is
    // not swapped; its direction is left to s.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1, dy = y2 - y1, ady = dy < 0 ? -dy : dy, s = dy >= 0 ? 1 : -1;
    Pixels set;
    // This case also takes equal points, where the last branch would divide by zero.
    if (dx == 0) {
        for (int k = 0; k <= ady; ++k)
            set.insert({x1, y1 + s * k});
    } else if (ady < dx) {
        // Adding 3 * dx before dividing by 4 * dx rounds up from a fraction of a quarter. Towards
        // (10, 1), k = 2 gives 38 / 40 = 0 and k = 3 gives 42 / 40 = 1.
        for (int k = 0; k <= dx; ++k)
            set.insert({x1 + k, y1 + s * ((4 * ady * k + 3 * dx) / (4 * dx))});
    } else {
        for (int k = 0; k <= ady; ++k)
            set.insert({x1 + (4 * dx * k + 3 * ady) / (4 * ady), y1 + s * k});
    }
    return set;
}

} // namespace

TEST(DrawLine, ListedExampleLines) {
    struct Case {
        int x2, y2;
        Pixels expected;
    };
    const Case cases[] = {
        {4, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {10,
         1,
         {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}},
        {1, 4, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {5, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    };
    for (const Case& c : cases) {
        // The end points are swapped in the second check, yet the expected set stays the same: the
        // direction must not change which pixels are chosen.
        EXPECT_EQ(LinePixels(0, 0, c.x2, c.y2), c.expected) << "to " << c.x2 << "," << c.y2;
        EXPECT_EQ(LinePixels(c.x2, c.y2, 0, 0), c.expected) << "from " << c.x2 << "," << c.y2;
    }
}

TEST(DrawLine, PlainLinesFollowTheClosedFormInBothDirections) {
    // Every pair of points of a 13x13 patch, in both orders.
    for (int x1 = 0; x1 < 13; ++x1)
        for (int y1 = 0; y1 < 13; ++y1)
            for (int x2 = 0; x2 < 13; ++x2)
                for (int y2 = 0; y2 < 13; ++y2) {
                    const Pixels expected = ClosedFormLine(x1, y1, x2, y2);
                    ASSERT_EQ(PatchLinePixels(100 + x1, 50 + y1, 100 + x2, 50 + y2),
                              ClosedFormLine(100 + x1, 50 + y1, 100 + x2, 50 + y2))
                        << x1 << "," << y1 << " - " << x2 << "," << y2;
                    // This checks the closed form itself: one pixel per step along the longer
                    // axis, plus the first. (0, 0) to (5, 2) has 6.
                    ASSERT_EQ(expected.size(),
                              size_t(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1));
                }
}

TEST(DrawLine, EqualPointsSetOnePixelForEveryKind) {
    for (LineKind kind : {PlainLine, BoxOutline, FilledBox})
        EXPECT_EQ(Drawn([&] { DrawLine(7, 9, 7, 9, 1, kind); }), (Pixels{{7, 9}}));
}

TEST(DrawLine, BoxesCoverTheirRectangleWhicheverCornerComesFirst) {
    const Pixels filled = Drawn([] { DrawLine(10, 20, 13, 22, 1, FilledBox); });
    // Both corners belong to the box: 4 columns by 3 rows.
    EXPECT_EQ(filled.size(), 12u);
    EXPECT_EQ(Drawn([] { DrawLine(13, 22, 10, 20, 1, FilledBox); }), filled);
    EXPECT_EQ(Drawn([] { DrawLine(10, 22, 13, 20, 1, FilledBox); }), filled);

    const Pixels outline = Drawn([] { DrawLine(10, 20, 14, 24, 1, BoxOutline); });
    // A 5 by 5 square less its 3 by 3 inside leaves 16.
    EXPECT_EQ(outline.size(), 16u);
    EXPECT_FALSE(outline.count({12, 22}));
    EXPECT_EQ(Drawn([] { DrawLine(14, 24, 10, 20, 1, BoxOutline); }), outline);
    // One row: the outline is the segment.
    EXPECT_EQ(Drawn([] { DrawLine(3, 5, 8, 5, 1, BoxOutline); }).size(), 6u);
}

TEST(DrawLine, PixelsOffTheScreenAreNotDrawn) {
    const Pixels line = Drawn([] { DrawLine(-5, -5, 5, 5, 1, PlainLine); });
    // Of the 11 points from (-5, -5) to (5, 5), those from (0, 0) on are visible.
    EXPECT_EQ(line.size(), 6u);
    // Columns 310-319 and rows 190-199 remain of the box.
    EXPECT_EQ(Drawn([] { DrawLine(310, 190, 330, 210, 1, FilledBox); }).size(), 100u);
}

TEST(Pixels, GetPixelOffTheScreenIsMinusOne) {
    EnterGraphicsMode();
    SetPixel(319, 199, 77);
    SetPixel(320, 0, 5); // ignored
    EXPECT_EQ(GetPixel(319, 199), 77);
    EXPECT_EQ(GetPixel(320, 0), -1);
    EXPECT_EQ(GetPixel(0, 200), -1);
    EXPECT_EQ(GetPixel(-1, 0), -1);
    EXPECT_EQ(FrameBuffer[0], 0);
}

TEST(Text, PrintingRewritesWholeCellsAndNothingElse) {
    EnterGraphicsMode();
    // The box in 33 is a background around the text. Row 19 covers y 144-151 and column 2 starts
    // at x 8, so the two cells end at x 23.
    DrawLine(0, 140, 40, 160, 33, FilledBox);
    Locate(19, 2);
    SetTextColour(12);
    PrintText(" A", false);
    // The blank's cell is all 0; the A's cell holds the glyph in 12 on 0.
    const Glyph& a = GlyphFor('A');
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The glyph's top bit is its leftmost pixel, hence 0x80 >> x.
            EXPECT_EQ(GetPixel(8 + x, 144 + y), 0);
            EXPECT_EQ(GetPixel(16 + x, 144 + y), (a[size_t(y)] & (0x80 >> x)) ? 12 : 0);
        }
    // These four probes lie one pixel outside the cells, to the left, right, above and below.
    EXPECT_EQ(GetPixel(7, 144), 33);
    EXPECT_EQ(GetPixel(24, 144), 33);
    EXPECT_EQ(GetPixel(8, 143), 33);
    EXPECT_EQ(GetPixel(8, 152), 33);
    EXPECT_EQ(TextRow(), 19);
    EXPECT_EQ(TextColumn(), 4);
}

TEST(Text, NewLineMovesToTheNextRowButNeverPastRow25) {
    EnterGraphicsMode();
    Locate(7, 30);
    PrintText("ab", true);
    EXPECT_EQ(TextRow(), 8);
    EXPECT_EQ(TextColumn(), 1);
    Locate(25, 5);
    PrintText("z", true);
    EXPECT_EQ(TextRow(), 25);
    EXPECT_EQ(TextColumn(), 1);
}

TEST(Text, AFullRowContinuesOnTheNext) {
    EnterGraphicsMode();
    // x and y fill columns 39 and 40, z goes to column 1 of row 4, and the cursor ends at column
    // 2.
    Locate(3, 39);
    PrintText("xyz", false);
    EXPECT_EQ(TextRow(), 4);
    EXPECT_EQ(TextColumn(), 2);
}

TEST(GraphicsMode, StartsBlackWithTextColour15AtRowOneColumnOne) {
    // Memory, cursor and colour are first set to other values, so that a reset that skipped one of
    // them would show.
    std::memset(VideoMemory, 9, sizeof VideoMemory);
    Locate(10, 10);
    SetTextColour(3);
    EnterGraphicsMode();
    for (int i = 0; i < VideoMemorySize; ++i)
        ASSERT_EQ(VideoMemory[i], 0) << i;
    EXPECT_EQ(TextRow(), 1);
    EXPECT_EQ(TextColumn(), 1);
    EXPECT_EQ(TextColour(), 15);
}
