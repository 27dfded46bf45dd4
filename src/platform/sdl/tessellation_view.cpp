#include "platform/sdl/tessellation_view.h"

#include <cstdint>

#include "platform/sdl/sharp_scaling.h"

namespace {

// The tile shows at actual size in the preview area, at screen pixel (124, 22); during a
// shape tool that is where its preview stands over it.
const SDL_Rect previewArea{124, 22, 20, 20};
constexpr int Copies = 3;

SharpStage tileStage;

} // namespace

OutputRect TessellationArea(const OutputRect& panel) {
    // 60 pixels wide at 5 units each, 60 high at 6 units each: the pixel aspect of the screen.
    const int unitsWide = 300, unitsHigh = 360;
    int width = panel.w, height = int((int64_t(panel.w) * unitsHigh + unitsWide / 2) / unitsWide);
    if (height > panel.h) {
        height = panel.h;
        width = int((int64_t(panel.h) * unitsWide + unitsHigh / 2) / unitsHigh);
    }
    return {panel.x + (panel.w - width) / 2, panel.y + (panel.h - height) / 2, width, height};
}

void DrawTessellationView(SDL_Renderer* renderer, SDL_Texture* screenTexture,
                          const OutputRect& panel) {
    DrawSharp(renderer, screenTexture, previewArea, Copies, tileStage, TessellationArea(panel));
}

void ReleaseTessellationView() {
    ReleaseSharpStage(tileStage);
}
