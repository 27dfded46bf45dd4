#include "tile/tile_turns.h"

#include <cstring>
#include <string>

#include "platform/text.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/zoom_view.h"

namespace {
constexpr int Last = TileSize - 1;

// The old pixel that new pixel (x, y) takes.
template <TileTurn turn> void Turn(uint8_t* pixels) {
    uint8_t before[TileSize * TileSize];
    std::memcpy(before, pixels, sizeof before);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            int fromX = x, fromY = y;
            if constexpr (turn == TileTurn::LeftToRight) {
                fromX = Last - x;
            } else if constexpr (turn == TileTurn::UpsideDown) {
                fromY = Last - y;
            } else {
                fromX = y;
                fromY = Last - x;
            }
            pixels[TileSize * y + x] = before[TileSize * fromY + fromX];
        }
}
} // namespace

void HandleTileTurnKeys() {
    if (editor.mode != EditMode)
        return;
    const std::string key = LowerCase(editor.lastKey);
    if (key == "v")
        TurnTile(TileTurn::LeftToRight);
    else if (key == "u")
        TurnTile(TileTurn::UpsideDown);
    else if (key == "o")
        TurnTile(TileTurn::QuarterClockwise);
}

void TurnTile(TileTurn turn) {
    switch (turn) {
    case TileTurn::LeftToRight:
        Turn<TileTurn::LeftToRight>(BlockPixels(editor.Tile));
        break;
    case TileTurn::UpsideDown:
        Turn<TileTurn::UpsideDown>(BlockPixels(editor.Tile));
        break;
    case TileTurn::QuarterClockwise:
        Turn<TileTurn::QuarterClockwise>(BlockPixels(editor.Tile));
        break;
    }
    // Shown as a loaded picture is: both views from the Tile, the cursor outline left
    // standing, the readout for the pixel that is now under the cursor.
    RestorePreview();
    ShowCursorInfo();
}
