#include "tile/tile_fill.h"

#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

bool FillTileRegion(int16_t x, int16_t y, int16_t colour) {
    const int16_t target = BlockPixel(editor.Tile, x, y);
    if (target == colour)
        return false;
    // Each pixel is pushed once, as it takes the colour; the fill colour marks it as reached.
    TilePixel pending[TileSize * TileSize];
    int count = 0;
    SetBlockPixel(editor.Tile, x, y, colour);
    pending[count++] = {x, y};
    constexpr int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    while (count > 0) {
        const TilePixel at = pending[--count];
        for (const auto& step : steps) {
            TilePixel next;
            if (!TileOfPlanePixel(at.x + step[0], at.y + step[1], next))
                continue;
            const auto nx = int16_t(next.x), ny = int16_t(next.y);
            if (BlockPixel(editor.Tile, nx, ny) != target)
                continue;
            SetBlockPixel(editor.Tile, nx, ny, colour);
            pending[count++] = next;
        }
    }
    return true;
}

void FillFromCursor() {
    TilePixel seeds[8];
    const int count = SymmetryImages({editor.cursor.x, editor.cursor.y}, seeds);
    bool changed = false;
    for (int i = 0; i < count; ++i)
        changed |= FillTileRegion(int16_t(seeds[i].x), int16_t(seeds[i].y), editor.currentColour);
    if (!changed)
        return;
    RestorePreview();
    ShowCursorInfo();
}
