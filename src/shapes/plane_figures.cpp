#include "shapes/plane_figures.h"

#include <algorithm>

#include "platform/circle_stepping.h"
#include "platform/clip_window.h"
#include "platform/line_stepping.h"

void CoverPlaneLine(TileCoverage& coverage, GridPoint from, GridPoint to, LineKind kind) {
    const int left = std::min(from.x, to.x), right = std::max(from.x, to.x);
    const int top = std::min(from.y, to.y), bottom = std::max(from.y, to.y);
    switch (kind) {
    case PlainLine:
        StepLine(from.x, from.y, to.x, to.y,
                 [&](int x, int y) { CoverPlanePixel(coverage, x, y); });
        break;
    case BoxOutline:
        CoverPlaneRow(coverage, top, left, right);
        CoverPlaneRow(coverage, bottom, left, right);
        CoverPlaneColumn(coverage, left, top, bottom);
        CoverPlaneColumn(coverage, right, top, bottom);
        break;
    case FilledBox:
        for (int y = top; y <= bottom && !CoverageComplete(coverage); ++y)
            CoverPlaneRow(coverage, y, left, right);
        break;
    }
}

namespace {
// The steps of the eighth from column a0 to a1 that share row b set the pixels (x ± a, y ± b′)
// along two rows and (x ± b, y ± a′) down two columns: as runs, the arcs near the axes cost
// a run for each row or column they cross, not a step for each pixel.
void CoverOutlineSteps(TileCoverage& coverage, int x, int y, int b, int a0, int a1) {
    const int bs = VerticalScaled(b), as0 = VerticalScaled(a0), as1 = VerticalScaled(a1);
    for (const int row : {y + bs, y - bs}) {
        CoverPlaneRow(coverage, row, x + a0, x + a1);
        CoverPlaneRow(coverage, row, x - a1, x - a0);
    }
    for (const int column : {x + b, x - b}) {
        CoverPlaneColumn(coverage, column, y + as0, y + as1);
        CoverPlaneColumn(coverage, column, y - as1, y - as0);
    }
}

void CoverOutline(TileCoverage& coverage, int x, int y, int radius) {
    CircleStep step = FirstCircleStep(radius);
    for (bool more = true; more && !CoverageComplete(coverage);) {
        const int b = step.b, a0 = step.a;
        int a1 = a0;
        for (;;) {
            if (!CircleEighthGoesOn(step)) {
                more = false;
                break;
            }
            AdvanceCircleStep(step);
            if (step.b != b)
                break;
            a1 = step.a;
        }
        CoverOutlineSteps(coverage, x, y, b, a0, a1);
    }
}

// The fill inside the closed outline reaches, in each row, from the outline's leftmost pixel
// there to its rightmost, the outline being symmetric about the centre: every step stands
// for the runs between its mirrored pixels. Of the steps that share a row, the first of a
// column a′ has the widest run, as has the last of a row b.
void CoverFilledSteps(TileCoverage& coverage, int x, int y, int radius) {
    CircleStep step = FirstCircleStep(radius);
    for (;;) {
        const bool last = !CircleEighthGoesOn(step);
        const int as = VerticalScaled(step.a);
        if (step.a == 0 || VerticalScaled(step.a - 1) != as) {
            CoverPlaneRow(coverage, y + as, x - step.b, x + step.b);
            CoverPlaneRow(coverage, y - as, x - step.b, x + step.b);
        }
        CircleStep next = step;
        if (!last)
            AdvanceCircleStep(next);
        if (last || next.b != step.b) {
            const int bs = VerticalScaled(step.b);
            CoverPlaneRow(coverage, y + bs, x - step.a, x + step.a);
            CoverPlaneRow(coverage, y - bs, x - step.a, x + step.a);
        }
        if (last || CoverageComplete(coverage))
            return;
        step = next;
    }
}
} // namespace

void CoverPlaneCircle(TileCoverage& coverage, GridPoint centre, int radius, bool filled) {
    if (filled)
        CoverFilledSteps(coverage, centre.x, centre.y, radius);
    else
        CoverOutline(coverage, centre.x, centre.y, radius);
}
