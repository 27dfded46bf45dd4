#include "platform/sdl/tessellation_view.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/sdl/changed_areas.h"
#include "platform/sdl/sharp_scaling.h"
#include "platform/video.h"

namespace {

// The tile shows at actual size in the preview area, at screen pixel (124, 22); during a
// shape tool that is where its preview stands over it.
constexpr int PreviewLeft = 124, PreviewTop = 22;

// The panel is as tall as the screen, 200 of its rows; the name takes one text row of 8
// and half a row of room above and below it.
constexpr int ScreenRows = 200, TextRows = 8;
constexpr uint32_t NameColour = 0xFFFFFFFF, NameBackground = 0xFF000000;

SDL_Texture* imageTexture; // the 60x60 pixels, streamed on each present
SharpStage imageStage;
// Where the scaling is done on the processor: the 60x60 pixels as drawn last, in colour, and
// where the steps of the cycling found them changed since.
TessellationImage shownImage;
uint32_t imagePixels[TessellationSide * TessellationSide];
AreaMemory imageAreas;
SDL_Texture* nameTexture; // the caption in the font, 8 texels a character
std::string nameShown;
SharpStage nameStage;

int TextHeight(const OutputRect& panel) {
    return (panel.h * TextRows + ScreenRows / 2) / ScreenRows;
}

void ColourImage(const TessellationImage& image, const ColourTable& colours, void* pixels,
                 int pitch) {
    for (int y = 0; y < TessellationSide; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < TessellationSide; ++x)
            row[x] = colours[image[y * TessellationSide + x]];
    }
}

bool StreamImage(SDL_Renderer* renderer, RepeatLayout layout, const ColourTable& colours) {
    if (!imageTexture) {
        imageTexture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              TessellationSide, TessellationSide);
        if (!imageTexture)
            return false;
        SDL_SetTextureScaleMode(imageTexture, SDL_ScaleModeNearest);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(imageTexture, nullptr, &pixels, &pitch) != 0)
        return false;
    TessellationImage image;
    BuildTessellationImage(layout, FrameBuffer, image);
    ColourImage(image, colours, pixels, pitch);
    SDL_UnlockTexture(imageTexture);
    return true;
}

// The caption changes only with the layout, so its texture is made once for each.
bool PrepareName(SDL_Renderer* renderer, std::string_view name) {
    if (nameTexture && nameShown == name)
        return true;
    if (nameTexture)
        SDL_DestroyTexture(nameTexture);
    const int width = int(name.size()) * 8;
    nameTexture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, 8);
    if (!nameTexture)
        return false;
    SDL_SetTextureScaleMode(nameTexture, SDL_ScaleModeNearest);
    std::vector<uint32_t> texels(size_t(width) * 8);
    for (size_t c = 0; c < name.size(); ++c) {
        const Glyph& glyph = GlyphFor(static_cast<unsigned char>(name[c]));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                texels[size_t(y * width) + 8 * c + size_t(x)] =
                    glyph[size_t(y)] & (0x80 >> x) ? NameColour : NameBackground;
    }
    SDL_UpdateTexture(nameTexture, nullptr, texels.data(), width * 4);
    nameShown = name;
    return true;
}

} // namespace

void BuildTessellationImage(RepeatLayout layout, const uint8_t* screen, TessellationImage& image) {
    for (int y = 0; y < TessellationSide; ++y)
        for (int x = 0; x < TessellationSide; ++x) {
            const TilePixel source = LayoutSource(layout, x, y);
            image[y * TessellationSide + x] =
                screen[(PreviewTop + source.y) * ScreenWidth + PreviewLeft + source.x];
        }
}

OutputRect TessellationArea(const OutputRect& panel) {
    // 60 pixels wide at 5 units each, 60 high at 6 units each: the pixel aspect of the screen.
    const int unitsWide = 300, unitsHigh = 360;
    const int room = panel.h - 2 * TextHeight(panel);
    int width = panel.w, height = int((int64_t(panel.w) * unitsHigh + unitsWide / 2) / unitsWide);
    if (height > room) {
        height = room;
        width = int((int64_t(room) * unitsWide + unitsHigh / 2) / unitsHigh);
    }
    return {panel.x + (panel.w - width) / 2, panel.y, width, height};
}

OutputRect LayoutNameArea(const OutputRect& panel, std::string_view name) {
    const OutputRect image = TessellationArea(panel);
    const int height = TextHeight(panel);
    // A text cell is 8 screen pixels each way, and a screen pixel 1.2 times taller than wide.
    const int width = int((int64_t(height) * 5 * int64_t(name.size()) + 3) / 6);
    return {panel.x + (panel.w - width) / 2, image.y + image.h + height / 2, width, height};
}

void DrawTessellationView(SDL_Renderer* renderer, bool onProcessor, RepeatLayout layout,
                          std::string_view caption, const ColourTable& colours,
                          const OutputRect& panel) {
    const SDL_Rect wholeImage{0, 0, TessellationSide, TessellationSide};
    if (onProcessor) {
        BuildTessellationImage(layout, FrameBuffer, shownImage);
        imageAreas.found.clear();
        ColourImage(shownImage, colours, imagePixels, TessellationSide * 4);
        DrawSharpFromPixels(renderer, imagePixels, TessellationSide, TessellationSide, imageStage,
                            TessellationArea(panel));
    } else if (StreamImage(renderer, layout, colours)) {
        DrawSharp(renderer, imageTexture, wholeImage, imageStage, TessellationArea(panel));
    }
    const SDL_Rect wholeName{0, 0, int(caption.size()) * 8, 8};
    if (PrepareName(renderer, caption))
        DrawSharp(renderer, nameTexture, wholeName, nameStage, LayoutNameArea(panel, caption));
}

void RedrawTessellationView(SDL_Renderer* renderer, const ChangedEntries& changed,
                            const ColourTable& colours, const OutputRect& panel,
                            std::vector<SDL_Rect>& drawn) {
    const std::vector<SDL_Rect>& areas =
        RememberedAreas(imageAreas, shownImage, TessellationSide, TessellationSide, changed);
    ConvertAreas(shownImage, TessellationSide, areas, colours, imagePixels);
    RedrawSharpFromPixels(renderer, imagePixels, TessellationSide, TessellationSide, imageStage,
                          TessellationArea(panel), areas, drawn);
}

void ReleaseTessellationView() {
    ReleaseSharpStage(imageStage);
    ReleaseSharpStage(nameStage);
    if (imageTexture)
        SDL_DestroyTexture(imageTexture);
    if (nameTexture)
        SDL_DestroyTexture(nameTexture);
    imageTexture = nullptr;
    nameTexture = nullptr;
    nameShown.clear();
}
