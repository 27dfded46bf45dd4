#include "platform/sdl/window_layout.h"

#include <algorithm>
#include <cstdint>

namespace {

// Scales a length in layout units to output pixels, rounding to nearest.
int Scaled(int units, int64_t numerator, int64_t denominator) {
    return int((units * numerator + denominator / 2) / denominator);
}

} // namespace

WindowLayout LayoutWindow(int outputWidth, int outputHeight, bool tessellationOpen) {
    const int unitsWide =
        ScreenAreaUnitsWide + (tessellationOpen ? PanelGapUnits + PanelUnitsWide : 0);
    const int unitsHigh = ScreenAreaUnitsHigh;
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);

    // The scale is outputWidth / unitsWide or outputHeight / unitsHigh, whichever is smaller,
    // kept as a fraction so that the 4:3 area comes out exact when it can.
    int64_t numerator = outputWidth, denominator = unitsWide;
    if (int64_t(outputHeight) * unitsWide < int64_t(outputWidth) * unitsHigh) {
        numerator = outputHeight;
        denominator = unitsHigh;
    }
    const int canvasWidth = Scaled(unitsWide, numerator, denominator);
    const int canvasHeight = Scaled(unitsHigh, numerator, denominator);
    const int left = (outputWidth - canvasWidth) / 2;
    const int top = (outputHeight - canvasHeight) / 2;

    WindowLayout layout{};
    layout.screen = {left, top, Scaled(ScreenAreaUnitsWide, numerator, denominator), canvasHeight};
    if (tessellationOpen) {
        const int panelLeft =
            left + Scaled(ScreenAreaUnitsWide + PanelGapUnits, numerator, denominator);
        layout.panel = {panelLeft, top, left + canvasWidth - panelLeft, canvasHeight};
    }
    return layout;
}

int CoveringMultiple(int size, int unit) {
    return std::max(1, (size + unit - 1) / unit) * unit;
}

int InitialWindowScale(int usableWidth, int usableHeight) {
    // Room for the frame and title bar that the desktop adds around the window.
    const int frameWidth = 32, frameHeight = 64;
    const int comfortable = std::min((usableWidth - frameWidth) / ScreenAreaUnitsWide,
                                     (usableHeight - frameHeight) / ScreenAreaUnitsHigh);
    // Three times the mode's size at least, where the desktop has room for it at all.
    const int fitting =
        std::min(usableWidth / ScreenAreaUnitsWide, usableHeight / ScreenAreaUnitsHigh);
    return std::max({1, comfortable, std::min(3, fitting)});
}
