#include "brush/brush.h"

#include <cstring>

#include "shell/editor_state.h"
#include "shell/seamless_keys.h"
#include "tile/pixel_block.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

namespace {
constexpr int BrushRow = 21;
constexpr int MostPixels = TileSize * TileSize;
} // namespace

void TakeBrush(int left, int top, int width, int height) {
    int16_t shown[MostPixels];
    FoldPlaneRectangle(0, left, top, width, height, shown);
    const uint8_t* tile = BlockPixels(editor.Tile);
    // Past its own pixels the brush holds zeros, so that equal brushes are equal bytes.
    std::memset(editor.brushPixels, 0, sizeof editor.brushPixels);
    for (int n = 0; n < width * height; ++n)
        editor.brushPixels[n] = shown[n] >= 0 ? tile[shown[n]] : 0;
    editor.brushWidth = int16_t(width);
    editor.brushHeight = int16_t(height);
}

bool StampBrush() {
    const int width = editor.brushWidth, height = editor.brushHeight;
    if (width == 0 || height == 0)
        return false;
    uint8_t* tile = BlockPixels(editor.Tile);
    int16_t painted[MostPixels];
    for (int image = SymmetryImageCount() - 1; image >= 0; --image) {
        FoldPlaneRectangle(image, editor.cursor.x, editor.cursor.y, width, height, painted);
        for (int n = 0; n < width * height; ++n)
            if (painted[n] >= 0)
                tile[painted[n]] = editor.brushPixels[n];
    }
    RestorePreview();
    ShowCursorInfo();
    return true;
}

std::string BrushSizeName() {
    if (editor.brushWidth == 0 || editor.brushHeight == 0)
        return {};
    return std::to_string(editor.brushWidth) + "x" + std::to_string(editor.brushHeight);
}

void ShowBrushSetting() {
    ShowSetting(BrushRow, "G ", "Brush", BrushSizeName());
}
