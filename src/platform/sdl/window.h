#pragma once
// The window that shows the screen through the palette.
#include <SDL.h>
#include <cstdint>

#include "cycling/cycle_rule.h"
#include "tile/repeat_layouts.h"

// Opens the window and its renderer; false (with SDL's message) when there is none to be had.
bool OpenWindow();
void CloseWindow();
bool WindowOpen();

// Presents the screen when its bytes or the colours it shows in changed since the last
// present (the palette, or a step of its cycling), or the window needs drawing again. True
// when it presented for more than a step of the cycling. Cheap when nothing changed.
bool PresentIfChanged();
// The same, with the screen shown through `palette` (what ShownPaletteNow gives).
bool PresentThrough(const PaletteComponents& palette);
// The window was exposed, resized or lost its textures: draw it again at the next present.
void WindowNeedsRedraw();
void RecreateTextures();

void ToggleFullscreen();
// Alt+T: opens and closes the tessellation view. It shows the repeat that drawing goes
// through, and the plain grid while there is none.
void ToggleTessellationView();
bool TessellationViewOpen();
// The layout the view shows while it is open.
RepeatLayout TessellationViewLayout();

uint32_t WindowID();
SDL_Renderer* WindowRenderer();
// How often the window has been presented since it opened.
long PresentCount();
