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
// Each step of the eighth sets the eight pixels (x ± a, y ± b′) and (x ± b, y ± a′).
void CoverOutlineStep(TileCoverage& coverage, int x, int y, const CircleStep& step) {
    const int a = step.a, b = step.b;
    const int as = VerticalScaled(a), bs = VerticalScaled(b);
    for (const int row : {y + bs, y - bs}) {
        CoverPlanePixel(coverage, x + a, row);
        CoverPlanePixel(coverage, x - a, row);
    }
    for (const int row : {y + as, y - as}) {
        CoverPlanePixel(coverage, x + b, row);
        CoverPlanePixel(coverage, x - b, row);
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
    if (filled) {
        CoverFilledSteps(coverage, centre.x, centre.y, radius);
        return;
    }
    CircleStep step = FirstCircleStep(radius);
    for (;;) {
        CoverOutlineStep(coverage, centre.x, centre.y, step);
        if (!CircleEighthGoesOn(step) || CoverageComplete(coverage))
            return;
        AdvanceCircleStep(step);
    }
}
