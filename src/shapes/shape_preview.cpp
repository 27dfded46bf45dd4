#include "shapes/shape_preview.h"

#include <bit>

#include "palette/palette_panel.h"
#include "platform/screen.h"
#include "platform/screen_rows.h"
#include "platform/video.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

int16_t ContrastColour() {
    return editor.currentColour == 0 ? 255 : 0;
}

void LayShapeOverTile() {
    uint16_t shape[TileWords]; // every pixel byte is captured below
    shape[0] = TileSize;
    shape[1] = TileSize;
    const int16_t background = ContrastColour();
    GetBlock(shape, PreviewAreaLeft, PreviewAreaTop);
    PutBlock(editor.Tile, PreviewAreaLeft, PreviewAreaTop);
    PutBlockMasked(background, shape, PreviewAreaLeft, PreviewAreaTop);
    RedrawZoomGrid();
}

namespace {
uint8_t* PreviewRow(int y) {
    return FrameBuffer + (PreviewAreaTop + y) * ScreenWidth + PreviewAreaLeft;
}

void PaintCoverage(const TileCoverage& coverage) {
    const uint8_t colour = uint8_t(editor.currentColour);
    for (int y = 0; y < TileSize; ++y) {
        uint8_t* row = PreviewRow(y);
        if (coverage.rows[y] == WholeCoveredRow) {
            FillRow(row, colour, TileSize);
            continue;
        }
        for (uint32_t bits = coverage.rows[y]; bits != 0; bits &= bits - 1)
            row[std::countr_zero(bits)] = colour;
    }
}
} // namespace

// The figure is known pixel by pixel, so it goes straight over the tile: what the capture
// and the masked put would give, without the background they pass through.
void LayPlaneFigureOverTile(void (*cover)(TileCoverage&)) {
    TileCoverage coverage;
    ClearCoverage(coverage);
    cover(coverage);
    PutBlock(editor.Tile, PreviewAreaLeft, PreviewAreaTop);
    PaintCoverage(coverage);
    RedrawZoomGrid();
}

void AddSymmetryImagesOfDrawnShape() {
    const uint8_t colour = uint8_t(editor.currentColour);
    TileCoverage coverage;
    ClearCoverage(coverage);
    for (int y = 0; y < TileSize; ++y) {
        const uint8_t* row = PreviewRow(y);
        for (int x = 0; x < TileSize; ++x) {
            if (row[x] != colour)
                continue;
            const int start = x;
            while (x + 1 < TileSize && row[x + 1] == colour)
                ++x;
            CoverPlaneRow(coverage, y, start, x);
        }
    }
    PaintCoverage(coverage);
}

void PrintHotkey(std::string_view text) {
    SetTextColour(editor.hotkeyColour);
    PrintText(text, false);
    SetTextColour(editor.textColour);
}

void PrintLabel(std::string_view text) {
    SetTextColour(editor.textColour);
    PrintText(text, false);
}

void InvertShapeColour() {
    // In PaletteMode HandlePaletteKeys has inverted the palette on this key.
    if (editor.mode == EditMode) {
        editor.currentColour = int16_t(255 - editor.currentColour);
        ShowCurrentColour();
    }
}
