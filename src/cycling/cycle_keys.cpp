#include "cycling/cycle_keys.h"

#include <string>

#include "cycling/cycle_clock.h"
#include "cycling/cycle_rule.h"
#include "palette/palette_panel.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "shell/editor_state.h"
#include "shell/seamless_keys.h"

namespace {

bool SameEnds(const CycleRange& a, const CycleRange& b) {
    return (a.first == b.first && a.last == b.last) || (a.first == b.last && a.last == b.first);
}

// Ranges keep their order, and the entries past the count stay zero.
void RemoveRange(int k) {
    CycleRanges& ranges = editor.cycleRanges;
    for (int i = k; i + 1 < ranges.count; ++i)
        ranges.range[i] = ranges.range[i + 1];
    ranges.range[--ranges.count] = CycleRange{};
}

bool CanAdd(const CycleRange& range) {
    const CycleRanges& ranges = editor.cycleRanges;
    if (ranges.count == MaxCycleRanges || range.first == range.last)
        return false;
    for (int k = 0; k < ranges.count; ++k)
        if (CycleRangesOverlap(range, ranges.range[k]))
            return false;
    return true;
}

void AddOrRemoveRange() {
    const CycleRange range{editor.currentColour, EntryUnderPaletteCursor(), NewRangeRate};
    CycleRanges& ranges = editor.cycleRanges;
    bool removed = false;
    for (int k = 0; k < ranges.count && !removed; ++k)
        if (SameEnds(ranges.range[k], range)) {
            RemoveRange(k);
            removed = true;
        }
    if (!removed) {
        if (!CanAdd(range)) {
            HostBeep();
            return;
        }
        ranges.range[ranges.count++] = range;
    }
    RestartCycling();
    ShowCyclingSetting();
}

void StepRate() {
    CycleRanges& ranges = editor.cycleRanges;
    for (int k = 0; k < ranges.count; ++k)
        if (CycleRangeHolds(ranges.range[k], editor.currentColour)) {
            ranges.range[k].rate = NextCycleRate(ranges.range[k].rate);
            RestartCycling();
            return;
        }
    HostBeep();
}

void PauseOrResume() {
    if (editor.cycleRanges.count == 0) {
        HostBeep();
        return;
    }
    editor.cyclingPaused = editor.cyclingPaused == On ? Off : On;
    if (!editor.cyclingPaused)
        RestartCycling();
    ShowCyclingSetting();
}
} // namespace

void HandleCycleKeys() {
    const std::string& key = editor.lastKey;
    if (key == ScanKey(ScanF9))
        PauseOrResume();
    else if (editor.mode != PaletteMode)
        return;
    else if (key == ScanKey(ScanF7))
        AddOrRemoveRange();
    else if (key == ScanKey(ScanF8))
        StepRate();
}

std::string CyclingState() {
    const int count = editor.cycleRanges.count;
    return count == 0 ? ""
                      : std::to_string(count) + (editor.cyclingPaused ? " paused" : " running");
}

void ShowCyclingSetting() {
    ShowSetting(CyclingRow, CyclingHotkey, CyclingLabel, CyclingState());
}
