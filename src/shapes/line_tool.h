#pragma once
// The line and box tool, and EndShape, which ends both shape tools.

// Runs the tool's own loop until RET applies the shape or ESC discards it.
void LineTool();
// Draws the line, box or filled box over the tile in the PreviewArea and the ZoomGrid;
// the Tile itself is not touched.
void RenderLinePreview();
// RET copies the PreviewArea into the Tile, ESC shows the Tile again; either redraws the
// screen and sets shapeDone. Any other key leaves shapeDone at 0.
void EndShape();
