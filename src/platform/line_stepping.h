#pragma once
// The pixels of a plain line, both endpoints included: every line is stepped from left to
// right, and the minor coordinate moves on once the exact line has passed a quarter of the
// way to the next pixel. Shared by the screen's lines and the figures drawn on the plane.
#include <cstdlib>
#include <utility>

template <typename Plot> void StepLine(int x1, int y1, int x2, int y2, Plot plot) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int ady = std::abs(dy);
    const int s = dy >= 0 ? 1 : -1;
    int x = x1, y = y1;
    if (dx == 0) {
        for (int k = 0; k <= ady; ++k)
            plot(x1, y1 + s * k);
    } else if (ady < dx) {
        int e = 4 * ady - dx;
        for (int k = 0; k <= dx; ++k) {
            plot(x, y);
            if (e < 0) {
                e += 4 * ady;
            } else {
                e += 4 * (ady - dx);
                y += s;
            }
            ++x;
        }
    } else {
        int e = 4 * dx - ady;
        for (int k = 0; k <= ady; ++k) {
            plot(x, y);
            if (e < 0) {
                e += 4 * dx;
            } else {
                e += 4 * (dx - ady);
                ++x;
            }
            y += s;
        }
    }
}
