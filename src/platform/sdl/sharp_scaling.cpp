#include "platform/sdl/sharp_scaling.h"

#include <algorithm>
#include <cstring>

namespace {

bool PrepareStage(SDL_Renderer* renderer, SharpStage& stage, int width, int height, int access) {
    if (stage.texture && stage.width == width && stage.height == height)
        return true;
    if (stage.texture)
        SDL_DestroyTexture(stage.texture);
    stage.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    stage.width = stage.height = 0;
    if (!stage.texture)
        return false;
    SDL_SetTextureScaleMode(stage.texture, access == SDL_TEXTUREACCESS_TARGET
                                               ? SDL_ScaleModeLinear
                                               : SDL_ScaleModeNearest);
    stage.width = width;
    stage.height = height;
    return true;
}

// The linear sample at the centre of each of `target` pixels, from a stage of the covering
// multiple of `source` pixels, each source pixel `factor` stage pixels long.
std::vector<SharpTap> Taps(int target, int source) {
    const int stage = CoveringMultiple(target, source);
    const int factor = stage / source;
    std::vector<SharpTap> taps(static_cast<size_t>(target));
    for (int t = 0; t < target; ++t) {
        // (t + 1/2) · stage / target − 1/2 stage pixels in, in 256ths: never negative, since
        // the stage is at least as long as the target.
        const int64_t at = (2 * t + 1) * int64_t(stage) * 128 / target - 128;
        const int near = std::min(int(at >> 8), stage - 1), far = std::min(near + 1, stage - 1);
        const int first = near / factor, second = far / factor;
        taps[size_t(t)] = {first, second, first == second ? 0u : uint32_t(at & 255)};
    }
    return taps;
}

bool SampleAlike(const SharpTap& a, const SharpTap& b) {
    return a.first == b.first && a.second == b.second && a.weight == b.weight;
}

// The second colour's share is `weight` 256ths, in each of the four bytes.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
    const uint32_t alphaGreen = ((a >> 8 & 0xFF00FF) * keep + (b >> 8 & 0xFF00FF) * weight) >> 8;
    return (redBlue & 0xFF00FF) | (alphaGreen & 0xFF00FF) << 8;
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
        !PrepareStage(renderer, stage, stageWidth, stageHeight, SDL_TEXTUREACCESS_TARGET) ||
        SDL_SetRenderTarget(renderer, stage.texture) != 0) {
        SDL_RenderCopy(renderer, source, &sourceRect, &destination);
        return;
    }
    SDL_RenderCopy(renderer, source, &sourceRect, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, stage.texture, nullptr, &destination);
}

void ScaleSharp(const uint32_t* source, int width, int height, SharpStage& stage, int targetWidth,
                int targetHeight, uint32_t* out, int pitch) {
    if (stage.sourceWidth != width || stage.sourceHeight != height ||
        stage.targetWidth != targetWidth || stage.rows.size() != size_t(targetHeight)) {
        stage.columnRuns.clear();
        for (const SharpTap& column : Taps(targetWidth, width))
            if (!stage.columnRuns.empty() && SampleAlike(stage.columnRuns.back(), column))
                ++stage.columnRuns.back().length;
            else
                stage.columnRuns.push_back(column);
        stage.rows = Taps(targetHeight, height);
        stage.sourceWidth = width;
        stage.sourceHeight = height;
        stage.targetWidth = targetWidth;
    }
    std::vector<uint32_t> mixed(static_cast<size_t>(width));
    const uint32_t* previous = nullptr;
    SharpTap previousTap{-1, -1, 0, 0};
    for (int y = 0; y < targetHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + y * pitch);
        const SharpTap& tap = stage.rows[size_t(y)];
        // Rows that sample the same source rows alike come out alike: most of them.
        if (previous && SampleAlike(tap, previousTap)) {
            std::memcpy(row, previous, size_t(targetWidth) * sizeof *row);
            continue;
        }
        const uint32_t* line = source + size_t(tap.first) * size_t(width);
        if (tap.weight) {
            const uint32_t* next = source + size_t(tap.second) * size_t(width);
            for (int x = 0; x < width; ++x)
                mixed[size_t(x)] = Blend(line[x], next[x], tap.weight);
            line = mixed.data();
        }
        // Columns that sample the same source pixels alike come in runs: one colour each.
        uint32_t* to = row;
        for (const SharpTap& run : stage.columnRuns) {
            const uint32_t colour =
                run.weight ? Blend(line[run.first], line[run.second], run.weight) : line[run.first];
            for (int i = 0; i < run.length; ++i)
                *to++ = colour;
        }
        previous = row;
        previousTap = tap;
    }
}

void DrawSharpFromPixels(SDL_Renderer* renderer, const uint32_t* source, int width, int height,
                         SharpStage& stage, const OutputRect& target) {
    if (target.w <= 0 || target.h <= 0 ||
        !PrepareStage(renderer, stage, target.w, target.h, SDL_TEXTUREACCESS_STREAMING))
        return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(stage.texture, nullptr, &pixels, &pitch) != 0)
        return;
    ScaleSharp(source, width, height, stage, target.w, target.h, static_cast<uint32_t*>(pixels),
               pitch);
    SDL_UnlockTexture(stage.texture);
    const SDL_Rect destination{target.x, target.y, target.w, target.h};
    SDL_RenderCopy(renderer, stage.texture, nullptr, &destination);
}

void ReleaseSharpStage(SharpStage& stage) {
    if (stage.texture)
        SDL_DestroyTexture(stage.texture);
    stage = SharpStage{};
}
