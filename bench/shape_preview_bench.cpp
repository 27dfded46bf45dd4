// One pass's preview of each shape tool, and the circle alone, for radii small and huge.
#include <benchmark/benchmark.h>

#include "platform/clip_window.h"
#include "shapes/circle_tool.h"
#include "shapes/line_tool.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"

namespace {
void CirclePreview(benchmark::State& state) {
    StartEditor();
    editor.currentColour = 9;
    editor.circleCentre = {10, 10};
    editor.circleRadius = int16_t(state.range(0));
    editor.circleFill = int16_t(state.range(1) ? On : Off);
    for (auto _ : state)
        RenderCirclePreview();
}
BENCHMARK(CirclePreview)->ArgsProduct({{0, 10, 30000, 32767}, {0, 1}});

void LinePreview(benchmark::State& state) {
    StartEditor();
    editor.currentColour = 9;
    editor.lineStart = {0, 3};
    editor.lineEnd = {19, 17};
    editor.boxOption = int16_t(state.range(0) ? On : Off);
    editor.fillOption = int16_t(state.range(0) == 2 ? On : Off);
    for (auto _ : state)
        RenderLinePreview();
}
BENCHMARK(LinePreview)->DenseRange(0, 2);

// Through each repeat, outlined and filled, radius small and huge, and with eight-way
// symmetry: the figure drawn on the plane and folded into the tile.
void CirclePreviewThroughTheRepeat(benchmark::State& state) {
    StartEditor();
    editor.currentColour = 9;
    editor.repeatLayout = int16_t(state.range(0));
    editor.symmetry = int16_t(state.range(3) ? EightWaySymmetry : NoSymmetry);
    editor.circleCentre = {7, 12};
    editor.circleRadius = int16_t(state.range(1));
    editor.circleFill = int16_t(state.range(2) ? On : Off);
    for (auto _ : state)
        RenderCirclePreview();
}
BENCHMARK(CirclePreviewThroughTheRepeat)
    ->ArgsProduct(
        {{GridRepeat, BrickRepeat, HalfDropRepeat, MirrorRepeat}, {10, 30000}, {0, 1}, {0, 1}});

// A symmetry without a repeat: the figure drawn on the tile, then its images.
void CirclePreviewWithSymmetry(benchmark::State& state) {
    StartEditor();
    editor.currentColour = 9;
    editor.symmetry = int16_t(state.range(0));
    editor.circleCentre = {7, 12};
    editor.circleRadius = 30000;
    editor.circleFill = On;
    for (auto _ : state)
        RenderCirclePreview();
}
BENCHMARK(CirclePreviewWithSymmetry)->DenseRange(LeftRightSymmetry, EightWaySymmetry);

// The circle on the whole screen, centred on it, and with its centre far off so that only
// an arc crosses the screen.
void CircleOnScreen(benchmark::State& state) {
    StartEditor();
    ResetClipWindow();
    const int radius = int(state.range(0));
    const int x = state.range(1) ? 160 - radius * 7 / 10 : 160;
    const int y = state.range(1) ? 100 + radius * 7 / 10 * 213 / 256 : 100;
    for (auto _ : state)
        DrawCircle(x, y, radius, 9);
}
BENCHMARK(CircleOnScreen)->ArgsProduct({{100, 30000, 32767}, {0, 1}});
} // namespace
