#pragma once
// The magnified view of the tile and the tile cursor.
#include <cstdint>
#include <string_view>

void RedrawZoomGrid();
// The same without vector instructions, for processors that lack them.
void RedrawZoomGridPortable();
void RestorePreview();
void DrawTileCursor(int colour);
void MoveTileCursor();
void ShowCursorInfo();
void PrintField(std::string_view text, int column, int row, int fieldWidth);

// Fills the inside of ZoomGrid cell (x, y), the 4x4 square at (21 + 5x, 21 + 5y).
void FillZoomCell(int16_t x, int16_t y, uint8_t colour);
// Where tile pixel (x, y) shows at actual size.
constexpr int PreviewLeft = 124;
constexpr int PreviewTop = 22;
