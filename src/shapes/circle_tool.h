#pragma once
// The circle tool: centre at the tile cursor, radius from "+" and "-", outline or filled.

// Runs the tool's own loop until RET applies the figure or ESC discards it.
void CircleTool();
// Draws the figure, clipped to the tile, over the tile in the PreviewArea and the
// ZoomGrid; the Tile itself is not touched.
void RenderCirclePreview();
