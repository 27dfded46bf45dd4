#pragma once
// Crisp scaling by a non-whole factor: the picture is first blown up by whole factors with
// nearest-neighbour filtering into an intermediate texture at least as large as the target,
// then filtered linearly down into it, so pixels keep sharp edges and even sizes.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/window_layout.h"

// Where a target pixel's linear sample falls in one direction: between two source pixels,
// with the share of the second in 256ths.
struct SharpTap {
    int first, second;
    uint32_t weight;
};

struct SharpStage {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // For the scaling on the processor, made for a source of this size and a target of as
    // many columns and rows: the taps of each column and each row.
    int sourceWidth = 0, sourceHeight = 0;
    std::vector<SharpTap> columns, rows;
    bool blendsColumns = false; // some column samples between two source columns
    // A source row's width of scratch, for a row blended between two source rows.
    std::vector<uint32_t> mixed;
};

// Draws the source rectangle (of a nearest-filtered texture) into the target rectangle. The
// stage is rebuilt only when the whole factors change; where the renderer cannot render to
// textures, one plain pass draws straight into the target.
void DrawSharp(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& sourceRect,
               SharpStage& stage, const OutputRect& target);

// The same scaling worked out on the processor from `width` x `height` pixels row by row,
// into a texture of the target's size that is copied as it is: for a renderer that draws
// on the processor anyway, where the two passes would cost several times this one.
void DrawSharpFromPixels(SDL_Renderer* renderer, const uint32_t* source, int width, int height,
                         SharpStage& stage, const OutputRect& target);
// What DrawSharpFromPixels draws, into `out` (`pitch` bytes a row), with the stage's taps.
void ScaleSharp(const uint32_t* source, int width, int height, SharpStage& stage, int targetWidth,
                int targetHeight, uint32_t* out, int pitch);

// After DrawSharpFromPixels drew the same source into the same target: draws again only
// the target pixels that sample the given areas of the source, and adds the rectangles of
// the output it drew to `drawn`.
void RedrawSharpFromPixels(SDL_Renderer* renderer, const uint32_t* source, int width, int height,
                           SharpStage& stage, const OutputRect& target,
                           const std::vector<SDL_Rect>& areas, std::vector<SDL_Rect>& drawn);

void ReleaseSharpStage(SharpStage& stage);
