#pragma once
// The screen and the tessellation view as the page's canvases take them: four bytes a
// pixel, red, green, blue and an opaque alpha.
#include <cstdint>

#include "cycling/cycle_rule.h"
#include "tile/repeat_layouts.h"

constexpr int TessellationSide = 60; // 3x3 copies of the 20x20 tile

// The colours the screen is shown in from now on: the palette as the screen shows it.
void SetPageColours(const PaletteComponents& palette);
// The 320x200 screen through the palette.
void ConvertScreenForPage(uint8_t* out);
// The tile as it stands on the screen (shape previews included) repeated in that layout.
void ConvertTessellationForPage(RepeatLayout layout, uint8_t* out);
