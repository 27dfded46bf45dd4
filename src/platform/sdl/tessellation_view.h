#pragma once
// The tessellation view: the tile at actual size, repeated 3x3, so that seams show.
#include <SDL.h>

#include "platform/sdl/window_layout.h"

// Draws the view from the streamed screen texture, centred in the panel.
void DrawTessellationView(SDL_Renderer* renderer, SDL_Texture* screenTexture,
                          const OutputRect& panel);
void ReleaseTessellationView();

// Where the 3x3 tiles stand within a panel: 60x60 tile pixels, each 1.2 times taller than
// wide, as large as the panel allows.
OutputRect TessellationArea(const OutputRect& panel);
