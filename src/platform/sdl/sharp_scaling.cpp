#include "platform/sdl/sharp_scaling.h"

namespace {

// Cell (column, row) of a copies x copies grid laid over the rectangle; neighbouring cells
// share their edges, so the grid has no gaps.
SDL_Rect RepeatCell(int left, int top, int width, int height, int copies, int column, int row) {
    const int x0 = left + width * column / copies, x1 = left + width * (column + 1) / copies;
    const int y0 = top + height * row / copies, y1 = top + height * (row + 1) / copies;
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawRepeats(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& sourceRect,
                 int copies, int left, int top, int width, int height) {
    for (int row = 0; row < copies; ++row)
        for (int column = 0; column < copies; ++column) {
            const SDL_Rect cell = RepeatCell(left, top, width, height, copies, column, row);
            SDL_RenderCopy(renderer, source, &sourceRect, &cell);
        }
}

bool PrepareStage(SDL_Renderer* renderer, SharpStage& stage, int width, int height) {
    if (stage.texture && stage.width == width && stage.height == height)
        return true;
    ReleaseSharpStage(stage);
    stage.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      width, height);
    if (!stage.texture)
        return false;
    SDL_SetTextureScaleMode(stage.texture, SDL_ScaleModeLinear);
    stage.width = width;
    stage.height = height;
    return true;
}

} // namespace

void DrawSharp(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& sourceRect, int copies,
               SharpStage& stage, const OutputRect& target) {
    if (target.w <= 0 || target.h <= 0)
        return;
    const int pictureWidth = sourceRect.w * copies, pictureHeight = sourceRect.h * copies;
    const int stageWidth = CoveringMultiple(target.w, pictureWidth);
    const int stageHeight = CoveringMultiple(target.h, pictureHeight);
    if (!SDL_RenderTargetSupported(renderer) ||
        !PrepareStage(renderer, stage, stageWidth, stageHeight) ||
        SDL_SetRenderTarget(renderer, stage.texture) != 0) {
        DrawRepeats(renderer, source, sourceRect, copies, target.x, target.y, target.w, target.h);
        return;
    }
    DrawRepeats(renderer, source, sourceRect, copies, 0, 0, stageWidth, stageHeight);
    SDL_SetRenderTarget(renderer, nullptr);
    const SDL_Rect destination{target.x, target.y, target.w, target.h};
    SDL_RenderCopy(renderer, stage.texture, nullptr, &destination);
}

void ReleaseSharpStage(SharpStage& stage) {
    if (stage.texture)
        SDL_DestroyTexture(stage.texture);
    stage = SharpStage{};
}
