#include "platform/sdl/sharp_scaling.h"

namespace {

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

void DrawSharp(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& sourceRect,
               SharpStage& stage, const OutputRect& target) {
    if (target.w <= 0 || target.h <= 0)
        return;
    const SDL_Rect destination{target.x, target.y, target.w, target.h};
    const int stageWidth = CoveringMultiple(target.w, sourceRect.w);
    const int stageHeight = CoveringMultiple(target.h, sourceRect.h);
    if (!SDL_RenderTargetSupported(renderer) ||
        !PrepareStage(renderer, stage, stageWidth, stageHeight) ||
        SDL_SetRenderTarget(renderer, stage.texture) != 0) {
        SDL_RenderCopy(renderer, source, &sourceRect, &destination);
        return;
    }
    SDL_RenderCopy(renderer, source, &sourceRect, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, stage.texture, nullptr, &destination);
}

void ReleaseSharpStage(SharpStage& stage) {
    if (stage.texture)
        SDL_DestroyTexture(stage.texture);
    stage = SharpStage{};
}
