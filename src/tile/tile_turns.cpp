#include "tile/tile_turns.h"

#include <cstring>
#include <string>

#include "platform/screen_rows.h"
#include "platform/text.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"
#include "tile/zoom_view.h"

namespace {
constexpr int Last = TileSize - 1;

uint8_t* Row(uint8_t* pixels, int y) {
    return pixels + TileSize * y;
}

// New pixel (x, y) is the old (19 - x, y).
void FlipLeftToRight(uint8_t* pixels) {
    uint8_t before[TileSize * TileSize];
    std::memcpy(before, pixels, sizeof before);
    CopyRowsReversed(pixels, TileSize, before, TileSize, TileSize, TileSize);
}

// New pixel (x, y) is the old (x, 19 - y).
void FlipUpsideDown(uint8_t* pixels) {
    uint8_t row[TileSize];
    for (int y = 0; y < TileSize / 2; ++y) {
        std::memcpy(row, Row(pixels, y), TileSize);
        std::memcpy(Row(pixels, y), Row(pixels, Last - y), TileSize);
        std::memcpy(Row(pixels, Last - y), row, TileSize);
    }
}

// New pixel (x, y) is the old (y, 19 - x): new row y is old column y read upwards.
void TurnQuarterClockwise(uint8_t* pixels) {
    uint8_t before[TileSize * TileSize];
    std::memcpy(before, pixels, sizeof before);
    for (int y = 0; y < TileSize; ++y) {
        uint8_t* row = Row(pixels, y);
        for (int x = 0; x < TileSize; ++x)
            row[x] = before[TileSize * (Last - x) + y];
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
    uint8_t* pixels = BlockPixels(editor.Tile);
    switch (turn) {
    case TileTurn::LeftToRight:
        FlipLeftToRight(pixels);
        break;
    case TileTurn::UpsideDown:
        FlipUpsideDown(pixels);
        break;
    case TileTurn::QuarterClockwise:
        TurnQuarterClockwise(pixels);
        break;
    }
    // Shown as a loaded picture is: both views from the Tile, the cursor outline left
    // standing, the readout for the pixel that is now under the cursor.
    RestorePreview();
    ShowCursorInfo();
}
