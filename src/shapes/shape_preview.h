#pragma once
// What both shape tools share: the preview composition and their labels.
#include <cstdint>
#include <string_view>

#include "tile/zoom_view.h"

// The PreviewArea, where the tile shows at actual size, edges included.
constexpr int16_t PreviewAreaLeft = PreviewLeft;
constexpr int16_t PreviewAreaTop = PreviewTop;
constexpr int16_t PreviewAreaRight = PreviewAreaLeft + 19;
constexpr int16_t PreviewAreaBottom = PreviewAreaTop + 19;

// The background a shape is drawn on: 255 for colour 0, else 0, never currentColour.
int16_t ContrastColour();
// With the shape drawn alone on a ContrastColour background in the PreviewArea: captures
// it, puts the Tile back, lays the shape's own pixels over it and repaints the ZoomGrid.
void LayShapeOverTile();
struct TileCoverage;
// With a repeat in force: the Tile on the PreviewArea with the figure that `cover` covers
// through the plane fold over it in currentColour, as LayShapeOverTile lays a drawn shape,
// and the ZoomGrid repainted.
void LayPlaneFigureOverTile(void (*cover)(TileCoverage&));
// With no repeat but a symmetry: the shape just drawn on the PreviewArea gets its mirror
// images there, cut off at the tile's edges as the shape itself is.
void AddSymmetryImagesOfDrawnShape();
// Hotkey text in hotkeyColour; the colour goes back to textColour at once.
void PrintHotkey(std::string_view text);
// Label text in textColour.
void PrintLabel(std::string_view text);
// "i" in either tool: in EditMode the current colour becomes 255 minus itself.
void InvertShapeColour();
