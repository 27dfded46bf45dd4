#include "platform/clip_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/video.h"

namespace {
// The window, edges included; always within the screen.
int clipLeft = 0;
int clipTop = 0;
int clipRight = ScreenWidth - 1;
int clipBottom = ScreenHeight - 1;

bool InWindow(int x, int y) {
    return x >= clipLeft && x <= clipRight && y >= clipTop && y <= clipBottom;
}

void PlotInWindow(int x, int y, uint8_t colour) {
    if (InWindow(x, y))
        FrameBuffer[y * ScreenWidth + x] = colour;
}

// Where the midpoint stepping of one eighth stands: column a, row b, decision d.
// Invariant at every plot: d = (a + 1)^2 + b^2 - b - radius^2.
struct CircleStep {
    int a;
    int b;
    int d;
};

void PlotEight(int x, int y, const CircleStep& step, uint8_t colour) {
    const int a = step.a, b = step.b;
    const int as = VerticalScaled(a), bs = VerticalScaled(b);
    PlotInWindow(x + a, y + bs, colour);
    PlotInWindow(x - a, y + bs, colour);
    PlotInWindow(x + a, y - bs, colour);
    PlotInWindow(x - a, y - bs, colour);
    PlotInWindow(x + b, y + as, colour);
    PlotInWindow(x - b, y + as, colour);
    PlotInWindow(x + b, y - as, colour);
    PlotInWindow(x - b, y - as, colour);
}

void Advance(CircleStep& step) {
    if (step.d >= 0) {
        step.d += 2 - 2 * step.b;
        --step.b;
    }
    step.d += 2 * step.a + 3;
    ++step.a;
}

// The largest b >= 0 with a^2 + b(b - 1) < radius^2, or -1 when there is none.
int64_t RowAtColumn(int64_t a, int64_t radius) {
    const int64_t room = radius * radius - a * a;
    if (room <= 0)
        return -1;
    int64_t b = (1 + int64_t(std::sqrt(double(4 * room + 1)))) / 2;
    while (b > 0 && b * (b - 1) >= room)
        --b;
    while ((b + 1) * b < room)
        ++b;
    return b;
}

// The stepping at column j, found without walking there. While the row stays at least two
// above the column every step keeps the largest row that RowAtColumn gives, so when the
// row at j - 1 was at least j + 1 the state at j follows from j alone. Only the last step
// of the eighth may differ from that row; it is walked from the column before. False when
// the stepping stops before column j.
bool ReachesByFormula(int j, int radius) {
    return j == 0 || RowAtColumn(j - 1, radius) >= j + 1;
}

CircleStep StepAtColumn(int j, int radius) {
    if (j == 0)
        return {0, radius, 1 - radius};
    const int64_t b = RowAtColumn(j, radius);
    const int64_t r = radius;
    return {j, int(b), int(int64_t(j + 1) * (j + 1) + b * b - b - r * r)};
}

bool JumpToColumn(int j, int radius, CircleStep& step) {
    if (ReachesByFormula(j, radius)) {
        step = StepAtColumn(j, radius);
        return true;
    }
    if (!ReachesByFormula(j - 1, radius))
        return false;
    step = StepAtColumn(j - 1, radius);
    if (step.a >= step.b)
        return false;
    Advance(step);
    return true;
}

struct ColumnRange {
    int64_t lo;
    int64_t hi;
};

// Columns a at which (x +- a, ...) can lie within left..right.
ColumnRange ColumnsReaching(int64_t from, int64_t to) {
    return {std::max<int64_t>(from, 0), to};
}

// Columns a whose scaled value lies within from..to.
ColumnRange ColumnsScaledInto(int64_t from, int64_t to) {
    if (to < 0)
        return {1, 0};
    const int64_t p = std::max<int64_t>(from, 0);
    const int64_t lo = p == 0 ? 0 : (256 * p - 128 + 212) / 213;
    const int64_t hi = (256 * to + 127) / 213;
    return {lo, hi};
}
} // namespace

int VerticalScaled(int v) {
    return (213 * v + 128) / 256;
}

void SetClipWindow(int left, int top, int right, int bottom, int fillColour) {
    clipLeft = std::max(left, 0);
    clipTop = std::max(top, 0);
    clipRight = std::min(right, ScreenWidth - 1);
    clipBottom = std::min(bottom, ScreenHeight - 1);
    if (clipLeft > clipRight)
        return;
    for (int y = clipTop; y <= clipBottom; ++y)
        std::memset(FrameBuffer + y * ScreenWidth + clipLeft, uint8_t(fillColour),
                    size_t(clipRight - clipLeft + 1));
}

void ResetClipWindow() {
    clipLeft = 0;
    clipTop = 0;
    clipRight = ScreenWidth - 1;
    clipBottom = ScreenHeight - 1;
}

// Steps only through the columns of the eighth at which one of the eight mirrored pixels
// can fall inside the window, so a huge circle around a small window costs a few dozen
// steps, not tens of thousands; the pixels are those of the full stepping.
void DrawCircle(int x, int y, int radius, int colour) {
    if (radius < 0 || clipLeft > clipRight || clipTop > clipBottom)
        return;
    ColumnRange ranges[4] = {
        ColumnsReaching(int64_t(clipLeft) - x, int64_t(clipRight) - x),
        ColumnsReaching(int64_t(x) - clipRight, int64_t(x) - clipLeft),
        ColumnsScaledInto(int64_t(clipTop) - y, int64_t(clipBottom) - y),
        ColumnsScaledInto(int64_t(y) - clipBottom, int64_t(y) - clipTop),
    };
    std::sort(std::begin(ranges), std::end(ranges),
              [](const ColumnRange& p, const ColumnRange& q) { return p.lo < q.lo; });
    const uint8_t c = uint8_t(colour);
    CircleStep step{0, radius, 1 - radius};
    for (const ColumnRange& range : ranges) {
        if (range.lo > range.hi || range.hi < step.a)
            continue;
        if (range.lo > radius)
            return;
        if (range.lo > step.a && !JumpToColumn(int(range.lo), radius, step))
            return;
        while (step.a <= range.hi) {
            PlotEight(x, y, step, c);
            if (step.a >= step.b)
                return;
            Advance(step);
        }
    }
}

void FloodFill(int x, int y, int colour) {
    // Every pixel is coloured as it is pushed, so none is pushed twice and the stack never
    // holds more than the screen.
    static int32_t pending[FrameBufferSize];
    const uint8_t c = uint8_t(colour);
    if (!InWindow(x, y) || FrameBuffer[y * ScreenWidth + x] == c)
        return;
    int count = 0;
    auto visit = [&](int px, int py) {
        if (!InWindow(px, py))
            return;
        const int offset = py * ScreenWidth + px;
        if (FrameBuffer[offset] == c)
            return;
        FrameBuffer[offset] = c;
        pending[count++] = offset;
    };
    visit(x, y);
    while (count > 0) {
        const int offset = pending[--count];
        const int px = offset % ScreenWidth, py = offset / ScreenWidth;
        visit(px - 1, py);
        visit(px + 1, py);
        visit(px, py - 1);
        visit(px, py + 1);
    }
}
