#include "shape_tool_support.h"

#include <gtest/gtest.h>

#include "editor_harness.h"
#include "platform/keyboard.h"
#include "platform/script/key_script.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "tile/zoom_view.h"

namespace {
TileColours seededTile;

void RunEditorOnSeededTile() {
    StartEditor();
    SetTileContents(seededTile);
    RestorePreview();
    for (;;)
        MainLoopPass();
}
} // namespace

RunOutcome RunKeysOnTile(const TileColours& tile, std::string_view script) {
    const KeyScript keys = ParseKeyScript(script);
    EXPECT_TRUE(keys.ok) << keys.error;
    DiscardKeys();
    ResetBeepCount();
    for (const std::string& key : keys.keys)
        PushKey(key);
    seededTile = tile;
    return RunScripted(RunEditorOnSeededTile);
}

int TilePixel(int x, int y) {
    const int k = 20 * y + x;
    const uint16_t word = editor.Tile[2 + k / 2];
    return k % 2 == 0 ? word & 0xFF : word >> 8;
}

TileColours TileContents() {
    TileColours tile{};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            tile[size_t(20 * y + x)] = uint8_t(TilePixel(x, y));
    return tile;
}

void SetTileContents(const TileColours& tile) {
    editor.Tile[0] = 20;
    editor.Tile[1] = 20;
    for (int k = 0; k < 400; k += 2)
        editor.Tile[2 + k / 2] = uint16_t(tile[size_t(k)] | tile[size_t(k + 1)] << 8);
}

int PreviewPixel(int x, int y) {
    return ScreenPixel(124 + x, 22 + y);
}

TileColours PreviewContents() {
    TileColours shown{};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            shown[size_t(20 * y + x)] = uint8_t(PreviewPixel(x, y));
    return shown;
}

bool ZoomCellIs(int x, int y, int colour) {
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
            if (ScreenPixel(21 + 5 * x + dx, 21 + 5 * y + dy) != colour)
                return false;
    return true;
}
