#include "palette/palette_editing.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "palette/palette.h"
#include "palette/palette_panel.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "shell/editor_state.h"

namespace {
constexpr int LowestComponent = 0;
constexpr int HighestComponent = 63;

// One component of the current colour one up or down; at the limit a beep and no change.
void StepComponent(uint8_t RGBTriple::*component, int step) {
    RGBTriple colour;
    GetRGB(editor.currentColour, colour);
    const int value = colour.*component + step;
    if (value < LowestComponent || value > HighestComponent) {
        HostBeep();
        return;
    }
    colour.*component = uint8_t(value);
    SetRGB(editor.currentColour, colour);
    ShowCurrentColour();
}

void CopyCurrentColour() {
    RGBTriple colour;
    GetRGB(editor.currentColour, colour);
    SetRGB(EntryUnderPaletteCursor(), colour);
    // The current colour is unchanged; rewritten as a palette load rewrites it.
    ShowCurrentColour();
}

// The component of entry low + t on the line from entry low (value a) to entry low + n
// (value b), n > 0: a + (b - a)·t/n = (a·(n - t) + b·t)/n, plus a half, floored, which
// rounds halves up. In whole numbers that is (2·(a·(n - t) + b·t) + n) div 2n; the
// numerator is never negative, so C++ division floors it.
uint8_t RampValue(int a, int b, int n, int t) {
    return uint8_t((2 * (a * (n - t) + b * t) + n) / (2 * n));
}

// Every entry from the current colour to the one under the palette cursor, both ends
// included, in either order. The ends lie on the line already (t = 0 and t = n give a and
// b), so only the entries between are written.
void SpreadRamp() {
    const int16_t low = std::min(editor.currentColour, EntryUnderPaletteCursor());
    const int16_t high = std::max(editor.currentColour, EntryUnderPaletteCursor());
    RGBTriple first, last;
    GetRGB(low, first);
    GetRGB(high, last);
    const int n = high - low;
    for (int t = 1; t < n; ++t) {
        const RGBTriple colour{RampValue(first.red, last.red, n, t),
                               RampValue(first.green, last.green, n, t),
                               RampValue(first.blue, last.blue, n, t)};
        SetRGB(int16_t(low + t), colour);
    }
    ShowCurrentColour();
}
} // namespace

void HandlePaletteEditKeys() {
    const std::string& key = editor.lastKey;
    if (key == ScanKey(ScanIns))
        StepComponent(&RGBTriple::red, +1);
    else if (key == ScanKey(ScanDel))
        StepComponent(&RGBTriple::red, -1);
    else if (key == ScanKey(ScanHome))
        StepComponent(&RGBTriple::green, +1);
    else if (key == ScanKey(ScanEnd))
        StepComponent(&RGBTriple::green, -1);
    else if (key == ScanKey(ScanPgUp))
        StepComponent(&RGBTriple::blue, +1);
    else if (key == ScanKey(ScanPgDn))
        StepComponent(&RGBTriple::blue, -1);
    else if (editor.mode != PaletteMode)
        return;
    else if (key == ScanKey(ScanF5))
        CopyCurrentColour();
    else if (key == ScanKey(ScanF6))
        SpreadRamp();
}
