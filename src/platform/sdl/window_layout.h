#pragma once
// Where the screen and the tessellation view stand in the window, in output pixels.
// Pure arithmetic, so that the tests can check it without a window.

struct OutputRect {
    int x, y, w, h;
};

// The screen is shown at 4:3, as a monitor of the 320x200 mode showed it: its pixels 1.2
// times taller than wide. The tessellation view beside it, as tall as the screen, shows
// 60x60 pixels of a repeat of the tile with the same pixel aspect, and the repeat's name.
constexpr int ScreenAreaUnitsWide = 320;
constexpr int ScreenAreaUnitsHigh = 240;
constexpr int PanelGapUnits = 8;
constexpr int PanelUnitsWide = 200;

struct WindowLayout {
    OutputRect screen;
    OutputRect panel; // w == 0 while the tessellation view is closed
};

// The largest area of those proportions that fits the output, centred; black bars around.
WindowLayout LayoutWindow(int outputWidth, int outputHeight, bool tessellationOpen);

// The smallest whole multiple of `unit` that is at least `size` (and at least `unit`).
int CoveringMultiple(int size, int unit);

// The whole multiple of 320x240 the window opens at on a desktop of that usable size.
int InitialWindowScale(int usableWidth, int usableHeight);
