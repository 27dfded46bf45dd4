#include "tile/tile_shift.h"

#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/zoom_view.h"

namespace {
constexpr int16_t HalfTile = TileSize / 2;

int16_t Wrapped(int v) {
    return int16_t((v % TileSize + TileSize) % TileSize);
}
} // namespace

void HandleTileShiftKeys() {
    if (editor.mode != EditMode)
        return;
    const std::string& key = editor.lastKey;
    if (key == ScanKey(ScanCtrlLeft))
        ShiftTile(-1, 0);
    else if (key == ScanKey(ScanCtrlRight))
        ShiftTile(1, 0);
    else if (key == ScanKey(ScanCtrlUp))
        ShiftTile(0, -1);
    else if (key == ScanKey(ScanCtrlDown))
        ShiftTile(0, 1);
    else if (key == ScanKey(ScanCtrlHome))
        ShiftTile(HalfTile, HalfTile);
    else
        return;
    // Shown as a loaded picture is: both views from the Tile, the cursor outline left
    // standing, the readout for the pixel that is now under the cursor.
    RestorePreview();
    ShowCursorInfo();
}

void ShiftTile(int16_t dx, int16_t dy) {
    uint16_t before[TileWords];
    std::memcpy(before, editor.Tile, sizeof before);
    for (int16_t j = 0; j < TileSize; ++j)
        for (int16_t i = 0; i < TileSize; ++i)
            SetBlockPixel(editor.Tile, Wrapped(i + dx), Wrapped(j + dy), BlockPixel(before, i, j));
}
