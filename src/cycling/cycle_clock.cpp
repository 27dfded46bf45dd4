#include "cycling/cycle_clock.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/ports.h"
#include "shell/editor_state.h"

namespace {
constexpr int64_t MicrosecondsPerMillisecond = 1000;

int64_t startedAt;
} // namespace

void RestartCycling() {
    startedAt = HostMicroseconds();
}

int64_t CyclingElapsedMicroseconds() {
    return HostMicroseconds() - startedAt;
}

bool CyclingShows() {
    return editor.cycleRanges.count > 0 && !editor.cyclingPaused;
}

void ShownPaletteAt(int64_t elapsedMicroseconds, PaletteComponents& shown) {
    if (CyclingShows())
        ShownPalette(DacEntries(), editor.cycleRanges, elapsedMicroseconds, shown);
    else
        shown = DacEntries();
}

void ShownPaletteNow(PaletteComponents& shown) {
    ShownPaletteAt(CyclingElapsedMicroseconds(), shown);
}

int RestBeforeNextCycleStep(int longest) {
    if (!CyclingShows())
        return longest;
    const int64_t elapsed = CyclingElapsedMicroseconds();
    const int64_t wait = NextCycleStepAt(editor.cycleRanges, elapsed) - elapsed;
    // Rounded up: a rest that ends before the step would only find the colours unchanged.
    const int64_t milliseconds =
        (wait + MicrosecondsPerMillisecond - 1) / MicrosecondsPerMillisecond;
    return int(std::min<int64_t>(std::max<int64_t>(milliseconds, 1), longest));
}
