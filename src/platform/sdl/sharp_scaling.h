#pragma once
// Crisp scaling by a non-whole factor: the picture is first blown up by whole factors with
// nearest-neighbour filtering into an intermediate texture at least as large as the target,
// then filtered linearly down into it, so pixels keep sharp edges and even sizes.
#include <SDL.h>

#include "platform/sdl/window_layout.h"

struct SharpStage {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// Draws the source rectangle (of a nearest-filtered texture) into the target rectangle. The
// stage is rebuilt only when the whole factors change; where the renderer cannot render to
// textures, one plain pass draws straight into the target.
void DrawSharp(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& sourceRect,
               SharpStage& stage, const OutputRect& target);
void ReleaseSharpStage(SharpStage& stage);
