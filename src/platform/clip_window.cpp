#include "platform/clip_window.h"
#include "platform/circle_stepping.h"
#include "platform/screen.h"
#include "platform/screen_rows.h"

#include <algorithm>
#include <bit>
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
        return FirstCircleStep(radius);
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
    AdvanceCircleStep(step);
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
    if (clipLeft <= clipRight && clipTop <= clipBottom)
        DrawLine(clipLeft, clipTop, clipRight, clipBottom, fillColour, FilledBox);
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
    CircleStep step = FirstCircleStep(radius);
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
            AdvanceCircleStep(step);
        }
    }
}

namespace {
// The first pixel of row in from..to whose colour is c (wantEqual) or is not c, or to + 1
// when there is none. Eight pixels at a time: a fill's rows are mostly long runs.
int FindInRow(const uint8_t* row, int from, int to, uint8_t c, bool wantEqual) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const uint64_t pattern = c * ones;
    for (int i = from; i <= to; i += 8) {
        uint64_t v;
        std::memcpy(&v, row + i, sizeof v); // may look past the row's end, never past memory
        const uint64_t x = v ^ pattern;     // zero bytes where the colour is c
        const uint64_t found =
            wantEqual ? (x - ones) & ~x & highs : (((x & ~highs) + ~highs) | x) & highs;
        if (found) {
            const int at = i + std::countr_zero(found) / 8;
            return at <= to ? at : to + 1;
        }
    }
    return to + 1;
}
} // namespace

// Span by span: each seed grows into the whole run of its row that the fill can reach,
// which is set at once; the rows above and below get one seed for each run of unfilled
// pixels alongside it. The pixels reached are the four-connected region itself, whatever
// the order of the work.
void FloodFill(int x, int y, int colour) {
    // A pixel becomes a seed at most twice, once from each neighbouring row, so the stack
    // never holds more than twice the screen.
    static int32_t seeds[2 * FrameBufferSize + 1];
    const uint8_t c = uint8_t(colour);
    if (!InWindow(x, y) || FrameBuffer[y * ScreenWidth + x] == c)
        return;
    int count = 0;
    seeds[count++] = y * ScreenWidth + x;
    while (count > 0) {
        const int seed = seeds[--count];
        const int py = seed / ScreenWidth;
        uint8_t* row = FrameBuffer + py * ScreenWidth;
        int left = seed % ScreenWidth;
        if (row[left] == c)
            continue; // filled since it was pushed
        while (left > clipLeft && row[left - 1] != c)
            --left;
        const int right = FindInRow(row, left, clipRight, c, true) - 1;
        FillRow(row + left, c, right - left + 1);
        for (int ny = py - 1; ny <= py + 1; ny += 2) {
            if (ny < clipTop || ny > clipBottom)
                continue;
            const uint8_t* next = FrameBuffer + ny * ScreenWidth;
            for (int i = FindInRow(next, left, right, c, false); i <= right;
                 i = FindInRow(next, i, right, c, false)) {
                seeds[count++] = ny * ScreenWidth + i;
                i = FindInRow(next, i, right, c, true);
            }
        }
    }
}
