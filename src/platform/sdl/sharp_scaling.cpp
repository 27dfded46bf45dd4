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
    // The scaled pixels are opaque: copied as they are, not blended over the window's.
    if (access == SDL_TEXTUREACCESS_STREAMING)
        SDL_SetTextureBlendMode(stage.texture, SDL_BLENDMODE_NONE);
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

bool TapsMadeFor(const SharpStage& stage, int width, int height, int targetWidth,
                 int targetHeight) {
    return stage.sourceWidth == width && stage.sourceHeight == height &&
           stage.columns.size() == size_t(targetWidth) && stage.rows.size() == size_t(targetHeight);
}

// The target pixels of `part` into `out`, which holds the part's top-left pixel.
void ScalePart(const uint32_t* source, int width, SharpStage& stage, const SDL_Rect& part,
               uint32_t* out, int pitch) {
    if (part.w <= 0 || part.h <= 0)
        return;
    const SharpTap* columns = stage.columns.data() + part.x;
    // The source columns the part reads.
    const int firstColumn = columns[0].first, lastColumn = columns[part.w - 1].second;
    uint32_t* mixed = stage.mixed.data();
    const uint32_t* previous = nullptr;
    SharpTap previousTap{-1, -1, 0};
    for (int y = part.y; y < part.y + part.h; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + (y - part.y) * pitch);
        const SharpTap& tap = stage.rows[size_t(y)];
        // Rows that sample the same source rows alike come out alike: most of them.
        if (previous && SampleAlike(tap, previousTap)) {
            std::memcpy(row, previous, size_t(part.w) * sizeof *row);
            continue;
        }
        const uint32_t* line = source + size_t(tap.first) * size_t(width);
        if (tap.weight) {
            const uint32_t* next = source + size_t(tap.second) * size_t(width);
            for (int x = firstColumn; x <= lastColumn; ++x)
                mixed[x] = Blend(line[x], next[x], tap.weight);
            line = mixed;
        }
        // At a whole multiple across, every column takes one source pixel as it is.
        if (stage.blendsColumns)
            for (int x = 0; x < part.w; ++x)
                row[x] = columns[x].weight ? Blend(line[columns[x].first], line[columns[x].second],
                                                   columns[x].weight)
                                           : line[columns[x].first];
        else
            for (int x = 0; x < part.w; ++x)
                row[x] = line[columns[x].first];
        previous = row;
        previousTap = tap;
    }
}

// Where the source's `area` shows in a target that the stage's taps were made for: the
// target pixels that sample any of its pixels. Empty where none does.
SDL_Rect SharpTargetPart(const SharpStage& stage, const SDL_Rect& area) {
    // Taps only grow along a side, so the target pixels that sample the area lie together.
    const auto span = [](const std::vector<SharpTap>& taps, int from, int length, int& begin,
                         int& end) {
        const auto first = std::partition_point(
            taps.begin(), taps.end(), [&](const SharpTap& tap) { return tap.second < from; });
        const auto last = std::partition_point(
            first, taps.end(), [&](const SharpTap& tap) { return tap.first < from + length; });
        begin = int(first - taps.begin());
        end = int(last - taps.begin());
        return begin < end;
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!span(stage.columns, area.x, area.w, left, right) ||
        !span(stage.rows, area.y, area.h, top, bottom))
        return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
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
    if (!TapsMadeFor(stage, width, height, targetWidth, targetHeight)) {
        stage.columns = Taps(targetWidth, width);
        stage.rows = Taps(targetHeight, height);
        stage.sourceWidth = width;
        stage.sourceHeight = height;
        stage.blendsColumns = std::any_of(stage.columns.begin(), stage.columns.end(),
                                          [](const SharpTap& column) { return column.weight; });
        stage.mixed.assign(size_t(width), 0);
    }
    ScalePart(source, width, stage, {0, 0, targetWidth, targetHeight}, out, pitch);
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

void RedrawSharpFromPixels(SDL_Renderer* renderer, const uint32_t* source, int width, int height,
                           SharpStage& stage, const OutputRect& target,
                           const std::vector<SDL_Rect>& areas, std::vector<SDL_Rect>& drawn) {
    // A stage made for another source or target, or none yet: all of it is drawn.
    if (!stage.texture || stage.width != target.w || stage.height != target.h ||
        !TapsMadeFor(stage, width, height, target.w, target.h)) {
        DrawSharpFromPixels(renderer, source, width, height, stage, target);
        drawn.push_back({target.x, target.y, target.w, target.h});
        return;
    }
    for (const SDL_Rect& area : areas) {
        const SDL_Rect part = SharpTargetPart(stage, area);
        void* pixels = nullptr;
        int pitch = 0;
        if (part.w == 0 || SDL_LockTexture(stage.texture, &part, &pixels, &pitch) != 0)
            continue;
        ScalePart(source, width, stage, part, static_cast<uint32_t*>(pixels), pitch);
        SDL_UnlockTexture(stage.texture);
        const SDL_Rect destination{target.x + part.x, target.y + part.y, part.w, part.h};
        SDL_RenderCopy(renderer, stage.texture, &part, &destination);
        drawn.push_back(destination);
    }
}

void ReleaseSharpStage(SharpStage& stage) {
    if (stage.texture)
        SDL_DestroyTexture(stage.texture);
    stage = SharpStage{};
}
