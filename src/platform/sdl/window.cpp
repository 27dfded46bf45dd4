#include "platform/sdl/window.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "cycling/cycle_clock.h"
#include "platform/ports.h"
#include "platform/screen_colours.h"
#include "platform/sdl/changed_areas.h"
#include "platform/sdl/sharp_scaling.h"
#include "platform/sdl/tessellation_view.h"
#include "platform/sdl/window_layout.h"
#include "platform/video.h"
#include "tile/plane_fold.h"

namespace {

SDL_Window* window;
SDL_Renderer* renderer;
SDL_Texture* screenTexture; // the 320x200 screen in 32-bit colour, for the renderer to scale
SharpStage screenStage;
// The renderer draws on the processor: the screen is scaled there too, in one pass.
bool drawingOnProcessor;
// The screen in colour as presented last.
std::array<uint32_t, FrameBufferSize> screenPixels;
bool tessellationOpen;
long presents;

// What the last present showed, to tell whether anything changed since: the screen's bytes,
// the palette they were shown through (cycled, while ranges cycle) and the view.
std::array<uint8_t, FrameBufferSize> shownScreen;
PaletteComponents shownPalette;
uint32_t shownDacChanges;
bool shownWrapping;
RepeatLayout shownLayout;
bool redrawNeeded = true;

ColourTable colourTable;
bool colourTableBuilt;
// Where the steps of the cycling found the screen changed since it was presented whole.
AreaMemory screenAreas;
std::vector<SDL_Rect> drawnAreas;

void CreateTextures() {
    screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    SDL_SetTextureScaleMode(screenTexture, SDL_ScaleModeNearest);
}

void DestroyTextures() {
    ReleaseSharpStage(screenStage);
    ReleaseTessellationView();
    if (screenTexture)
        SDL_DestroyTexture(screenTexture);
    screenTexture = nullptr;
}

// Vsync only where the display has a refresh rate to keep to; a dummy or software display
// would just make each present wait for nothing.
bool DisplayHasRefreshRate() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    SDL_DisplayMode mode;
    return SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
           mode.refresh_rate > 0;
}

// An OpenGL that Mesa rasterises on the processor (llvmpipe, softpipe, swrast), as where
// there is no graphics hardware, costs several times what SDL's own software renderer
// does, which hands the desktop its pixels through shared memory.
bool RasterisesOnProcessor() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0 ||
        !SDL_GL_GetCurrentContext())
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                    std::strstr(name, "swrast"));
}

void CreateRenderer() {
    if (DisplayHasRefreshRate())
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, 0);
    // A renderer asked for by name is taken as it is.
    const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (renderer && !(requested && *requested) && RasterisesOnProcessor()) {
        SDL_DestroyRenderer(renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    drawingOnProcessor = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                         (info.flags & SDL_RENDERER_SOFTWARE);
}

// Black wherever the screen does not stand: on a renderer that draws on the processor a
// clear of the whole window would cost as much as the screen itself.
void ClearAround(const WindowLayout& layout, int width, int height) {
    const OutputRect& screen = layout.screen;
    if (!drawingOnProcessor || layout.panel.w > 0) {
        SDL_RenderClear(renderer);
        return;
    }
    const SDL_Rect bars[] = {
        {0, 0, width, screen.y},
        {0, screen.y + screen.h, width, height - screen.y - screen.h},
        {0, screen.y, screen.x, screen.h},
        {screen.x + screen.w, screen.y, width - screen.x - screen.w, screen.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_RenderFillRect(renderer, &bar);
}

// Keeps the size of the screen on the desktop when the view opens or closes beside it.
void ResizeForTessellationView(bool opening) {
    if (SDL_GetWindowFlags(window) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED))
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int screenWidth = LayoutWindow(width, height, !opening).screen.w;
    const int screenUnits = ScreenAreaUnitsWide;
    const int panelWidth =
        (screenWidth * (PanelGapUnits + PanelUnitsWide) + screenUnits / 2) / screenUnits;
    int newWidth = opening ? width + panelWidth : width - panelWidth;
    SDL_Rect usable{0, 0, newWidth, height};
    const bool bounded =
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) == 0;
    newWidth = std::min(newWidth, usable.w);
    if (newWidth < ScreenAreaUnitsWide)
        return;
    SDL_SetWindowSize(window, newWidth, height);
    // A window grown past the desktop's edge moves back onto it.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (bounded && x + newWidth > usable.x + usable.w)
        SDL_SetWindowPosition(window, std::max(usable.x, usable.x + usable.w - newWidth), y);
}

// Draws the whole window from the screen in colour, and presents it.
void PresentWhole() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const WindowLayout parts = LayoutWindow(outputWidth, outputHeight, tessellationOpen);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    ClearAround(parts, outputWidth, outputHeight);
    if (drawingOnProcessor)
        DrawSharpFromPixels(renderer, screenPixels.data(), ScreenWidth, ScreenHeight, screenStage,
                            parts.screen);
    else
        DrawSharp(renderer, screenTexture, {0, 0, ScreenWidth, ScreenHeight}, screenStage,
                  parts.screen);
    if (tessellationOpen)
        DrawTessellationView(renderer, drawingOnProcessor, shownLayout,
                             shownWrapping ? RepeatLayoutName(shownLayout) : NoRepeatCaption,
                             colourTable, parts.panel);
    SDL_RenderPresent(renderer);
}

// A step of the cycling recolours only the pixels drawn in the entries it moved: only
// those are converted and sent to the renderer's texture. On the processor the renderer
// draws into the window's own pixels, which keep what was presented, so only those parts
// are scaled and handed to the desktop. False when no pixel on the screen changed.
bool PresentColourStep(const ColourTable& before) {
    const ChangedEntries changed = EntriesChanged(before, colourTable);
    const std::vector<SDL_Rect>& areas =
        RememberedAreas(screenAreas, FrameBuffer, ScreenWidth, ScreenHeight, changed);
    if (areas.empty())
        return false;
    ConvertAreas(FrameBuffer, ScreenWidth, areas, colourTable, screenPixels.data());
    if (!drawingOnProcessor) {
        for (const SDL_Rect& area : areas)
            SDL_UpdateTexture(screenTexture, &area,
                              &screenPixels[size_t(area.y * ScreenWidth + area.x)],
                              ScreenWidth * 4);
        // A graphics card's window buffer is not kept from one present to the next.
        PresentWhole();
        return true;
    }
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const WindowLayout parts = LayoutWindow(outputWidth, outputHeight, tessellationOpen);
    drawnAreas.clear();
    RedrawSharpFromPixels(renderer, screenPixels.data(), ScreenWidth, ScreenHeight, screenStage,
                          parts.screen, areas, drawnAreas);
    if (tessellationOpen)
        RedrawTessellationView(renderer, changed, colourTable, parts.panel, drawnAreas);
    // SDL's software renderer draws into the window's surface and presents it whole with
    // SDL_UpdateWindowSurface; this is that present narrowed to what was drawn.
    SDL_RenderFlush(renderer);
    SDL_UpdateWindowSurfaceRects(window, drawnAreas.data(), int(drawnAreas.size()));
    return true;
}

} // namespace

bool OpenWindow() {
    int scale = 3;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = InitialWindowScale(usable.w, usable.h);
    // Hidden until the renderer is made: an OpenGL renderer has SDL destroy the window and
    // make another, and a window shown before that would appear and vanish, leaving
    // whatever found it (a window manager, a script) holding a window that is gone.
    window = SDL_CreateWindow("20x20 Tesselcraft", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenAreaUnitsWide * scale, ScreenAreaUnitsHigh * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    SDL_SetWindowMinimumSize(window, ScreenAreaUnitsWide, ScreenAreaUnitsHigh);
    CreateRenderer();
    if (!renderer) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    CreateTextures();
    SDL_ShowWindow(window);
    tessellationOpen = false;
    redrawNeeded = true;
    return true;
}

void CloseWindow() {
    DestroyTextures();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

bool WindowOpen() {
    return window != nullptr;
}

bool PresentIfChanged() {
    PaletteComponents palette;
    ShownPaletteNow(palette);
    return PresentThrough(palette);
}

bool PresentThrough(const PaletteComponents& palette) {
    if (!window)
        return false;
    RepeatLayout layout = RepeatLayout::Grid;
    const bool wrapping = RepeatLayoutInForce(layout);
    const bool viewChanged =
        tessellationOpen && (wrapping != shownWrapping || layout != shownLayout);
    const bool coloursChanged = palette != shownPalette;
    const bool screenChanged = std::memcmp(shownScreen.data(), FrameBuffer, FrameBufferSize) != 0;
    if (!screenChanged && !coloursChanged && !viewChanged && !redrawNeeded)
        return false;
    // A step of the cycling alone is no news of the editor's.
    const bool news =
        screenChanged || viewChanged || redrawNeeded || shownDacChanges != DacChangeCount();
    const bool stepOnly = !news && colourTableBuilt;
    std::memcpy(shownScreen.data(), FrameBuffer, FrameBufferSize);
    shownDacChanges = DacChangeCount();
    shownWrapping = wrapping;
    shownLayout = layout;
    redrawNeeded = false;
    shownPalette = palette;
    const ColourTable before = colourTable;
    BuildColourTable(shownPalette, colourTable);
    colourTableBuilt = true;
    if (stepOnly) {
        if (PresentColourStep(before))
            ++presents;
        return false;
    }
    ConvertScreen(FrameBuffer, colourTable, screenPixels.data(), ScreenWidth * 4);
    screenAreas.found.clear();
    if (!drawingOnProcessor)
        SDL_UpdateTexture(screenTexture, nullptr, screenPixels.data(), ScreenWidth * 4);
    PresentWhole();
    ++presents;
    return news;
}

void WindowNeedsRedraw() {
    redrawNeeded = true;
}

void RecreateTextures() {
    DestroyTextures();
    CreateTextures();
    redrawNeeded = true;
}

void ToggleFullscreen() {
    const bool fullscreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redrawNeeded = true;
}

void ToggleTessellationView() {
    tessellationOpen = !tessellationOpen;
    ResizeForTessellationView(tessellationOpen);
    redrawNeeded = true;
}

bool TessellationViewOpen() {
    return tessellationOpen;
}

RepeatLayout TessellationViewLayout() {
    RepeatLayout layout = RepeatLayout::Grid;
    RepeatLayoutInForce(layout);
    return layout;
}

uint32_t WindowID() {
    return window ? SDL_GetWindowID(window) : 0;
}

SDL_Renderer* WindowRenderer() {
    return renderer;
}

long PresentCount() {
    return presents;
}
