#include "tile/zoom_view.h"

void RedrawZoomGrid() {}
void RestorePreview() {}
void DrawTileCursor(int) {}
void MoveTileCursor() {}
void ShowCursorInfo() {}
void PrintField(std::string_view, int, int, int) {}
