#pragma once
// The midpoint stepping over one eighth of the circle: at each step the eight pixels
// (±a, ±b′) and (±b, ±a′) around the centre, where v′ is v scaled by 213/256 (VerticalScaled).
// Shared by the screen's circle and the figures drawn on the plane.

// Where the stepping stands: column a, row b, decision d.
// Invariant at every plot: d = (a + 1)^2 + b^2 - b - radius^2.
struct CircleStep {
    int a;
    int b;
    int d;
};

inline CircleStep FirstCircleStep(int radius) {
    return {0, radius, 1 - radius};
}

// False once the eighth is done: the step just plotted was its last.
inline bool CircleEighthGoesOn(const CircleStep& step) {
    return step.a < step.b;
}

inline void AdvanceCircleStep(CircleStep& step) {
    if (step.d >= 0) {
        step.d += 2 - 2 * step.b;
        --step.b;
    }
    step.d += 2 * step.a + 3;
    ++step.a;
}
