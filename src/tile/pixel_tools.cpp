#include "tile/pixel_tools.h"

#include <string>

#include "files/picture_files.h"
#include "palette/palette_panel.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

namespace {
// Every pixel the tools touch is kept in step in all three places.
void PaintTilePixel(int16_t x, int16_t y, int16_t colour) {
    SetBlockPixel(editor.Tile, x, y, colour);
    SetPixel(PreviewLeft + x, PreviewTop + y, colour);
    FillZoomCell(x, y, uint8_t(colour));
}
} // namespace

void HandleEditKeys() {
    const std::string key = LowerCase(editor.lastKey);
    if (key == "i") {
        InvertTile();
        // Show the inverted tile at once, or Dropper would pick colours the tile no
        // longer has.
        RestorePreview();
        ShowCursorInfo();
    } else if (key == "l") {
        LoadPicture();
    } else if (key == "s") {
        SavePicture();
    }
    if (editor.lastKey != " ")
        return;
    if (editor.pixelTool == Dropper)
        UseDropper();
    else if (editor.pixelTool == Replace)
        UseReplace();
    else if (editor.pixelTool == Draw)
        UseDraw();
    ShowCursorInfo();
}

// Takes the colour the magnified view shows under the cursor.
void UseDropper() {
    editor.currentColour = int16_t(GetPixel(21 + 5 * editor.cursor.x, 21 + 5 * editor.cursor.y));
    ShowCurrentColour();
}

// The colour to replace is fixed before the pass, so recoloured pixels never match again.
void UseReplace() {
    const int16_t target = BlockPixel(editor.Tile, editor.cursor.x, editor.cursor.y);
    for (int16_t j = 0; j < TileSize; ++j)
        for (int16_t i = 0; i < TileSize; ++i)
            if (BlockPixel(editor.Tile, i, j) == target)
                PaintTilePixel(i, j, editor.currentColour);
}

void UseDraw() {
    PaintTilePixel(editor.cursor.x, editor.cursor.y, editor.currentColour);
    if (editor.symmetry == NoSymmetry)
        return;
    // The symmetry's images of the cursor pixel, which lie in the tile like it.
    TilePixel images[8];
    const int count = SymmetryImages({editor.cursor.x, editor.cursor.y}, images);
    for (int i = 1; i < count; ++i)
        PaintTilePixel(int16_t(images[i].x), int16_t(images[i].y), editor.currentColour);
}

void InvertTile() {
    for (int16_t j = 0; j < TileSize; ++j)
        for (int16_t i = 0; i < TileSize; ++i)
            SetBlockPixel(editor.Tile, i, j, int16_t(255 - BlockPixel(editor.Tile, i, j)));
}
