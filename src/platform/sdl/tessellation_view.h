#pragma once
// The tessellation view: the tile as the preview area shows it (shape previews included),
// laid out in the repeat layout that drawing goes through, 60x60 pixels so that the middle
// copy has neighbours on every side, with the layout's name under it; with no repeat in
// force, the plain grid and the words that say drawing does not wrap.
#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen_colours.h"
#include "platform/sdl/changed_areas.h"
#include "platform/sdl/window_layout.h"
#include "tile/repeat_layouts.h"

constexpr int TessellationSide = 60;
using TessellationImage = uint8_t[TessellationSide * TessellationSide];

// Pixel (X, Y), X and Y in 0-59, of the layout of the screen's preview area, as colour
// indices row by row.
void BuildTessellationImage(RepeatLayout layout, const uint8_t* screen, TessellationImage& image);

// What the view shows under the pixels while no repeat is in force.
constexpr std::string_view NoRepeatCaption = "drawing does not wrap";

// Draws the view in the panel, in the screen's colours, the caption under it; scaled on the
// processor where the renderer draws there.
void DrawTessellationView(SDL_Renderer* renderer, bool onProcessor, RepeatLayout layout,
                          std::string_view caption, const ColourTable& colours,
                          const OutputRect& panel);
// After the view was drawn on the processor, with only the colours changed since: draws
// again the pixels in the changed entries, now in `colours`, adding the rectangles of the
// output it drew to `drawn`.
void RedrawTessellationView(SDL_Renderer* renderer, const ChangedEntries& changed,
                            const ColourTable& colours, const OutputRect& panel,
                            std::vector<SDL_Rect>& drawn);
void ReleaseTessellationView();

// Where the 60x60 pixels stand within a panel: each 1.2 times taller than wide, as the
// screen's, as large as the panel allows above the name.
OutputRect TessellationArea(const OutputRect& panel);
// Where the name stands: one row of the editor's 8x8 text at the size the screen shows
// it, centred under the pixels.
OutputRect LayoutNameArea(const OutputRect& panel, std::string_view name);
