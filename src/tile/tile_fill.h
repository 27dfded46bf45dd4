#pragma once
// The flood fill of the tile: a region of one colour takes the current colour, joined
// across the tile's edges as the repeat in force joins them.
#include <cstdint>

// Every pixel of the colour of tile pixel (x, y) that is joined to it through left, right,
// upper and lower neighbours takes `colour`: with no repeat the tile's edges stop the fill,
// with one the neighbour across an edge is the tile pixel the plane shows there. Only the
// Tile changes. False, with nothing done, when the pixel already has the colour.
bool FillTileRegion(int16_t x, int16_t y, int16_t colour);

// F in EditMode: fills from the tile cursor, then from each of its symmetry images in turn,
// and shows the tile as a loaded picture is shown.
void FillFromCursor();
