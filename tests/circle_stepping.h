#pragma once
// The circle's midpoint stepping written out plainly, as the reference the drawing is
// checked against.
#include <utility>

inline long ScaledForCircle(long v) {
    return (213 * v + 128) / 256;
}

// Walks one eighth of the circle of the radius, calling visit(a, b) at every step, where the
// eight pixels are (±a, ±b′) and (±b, ±a′); returns the last (a, b).
template <typename Visit> std::pair<long, long> StepCircleEighth(int radius, Visit visit) {
    long a = 0, b = radius, d = 1 - radius;
    for (;;) {
        visit(a, b);
        if (a >= b)
            return {a, b};
        if (d >= 0) {
            d += 2 - 2 * b;
            --b;
        }
        d += 2 * a + 3;
        ++a;
    }
}
