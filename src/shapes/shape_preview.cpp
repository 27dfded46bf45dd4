#include "shapes/shape_preview.h"

#include "palette/palette_panel.h"
#include "platform/screen.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"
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
