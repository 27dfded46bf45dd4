#pragma once
// The magnified view of the tile and the tile cursor.
#include <string_view>

void RedrawZoomGrid();
void RestorePreview();
void DrawTileCursor(int colour);
void MoveTileCursor();
void ShowCursorInfo();
void PrintField(std::string_view text, int column, int row, int fieldWidth);
