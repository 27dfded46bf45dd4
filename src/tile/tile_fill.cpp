#include "tile/tile_fill.h"

#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

namespace {
constexpr int Pixels = TileSize * TileSize;
constexpr int NoNeighbour = -1;

// For each tile pixel its left, right, upper and lower neighbours, as pixel numbers
// 20y + x: across an edge the tile pixel that the plane shows there, or none where the
// edge stops the fill or (mirror) the pixel faces itself.
struct Neighbours {
    int16_t of[Pixels][4];
};

const Neighbours& NeighboursInForce() {
    static Neighbours tables[MirrorRepeat + 1];
    static bool made[MirrorRepeat + 1];
    const int setting = editor.repeatLayout >= NoRepeat && editor.repeatLayout <= MirrorRepeat
                            ? editor.repeatLayout
                            : NoRepeat;
    Neighbours& table = tables[setting];
    if (made[setting])
        return table;
    constexpr int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int p = 0; p < Pixels; ++p)
        for (int k = 0; k < 4; ++k) {
            TilePixel next;
            const bool joined =
                TileOfPlanePixel(p % TileSize + steps[k][0], p / TileSize + steps[k][1], next);
            const int q = TileSize * next.y + next.x;
            table.of[p][k] = int16_t(joined && q != p ? q : NoNeighbour);
        }
    made[setting] = true;
    return table;
}
} // namespace

bool FillTileRegion(int16_t x, int16_t y, int16_t colour) {
    uint8_t* pixels = BlockPixels(editor.Tile);
    const int start = TileSize * y + x;
    const uint8_t target = pixels[start], fill = uint8_t(colour);
    if (target == fill)
        return false;
    const Neighbours& neighbours = NeighboursInForce();
    // Each pixel is pushed once, as it takes the colour: the fill colour marks it reached.
    int16_t pending[Pixels];
    int count = 0;
    pixels[start] = fill;
    pending[count++] = int16_t(start);
    while (count > 0) {
        const int p = pending[--count];
        for (const int16_t q : neighbours.of[p])
            if (q != NoNeighbour && pixels[q] == target) {
                pixels[q] = fill;
                pending[count++] = q;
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
