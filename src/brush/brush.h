#pragma once
// The brush: a rectangle of pixels up to 20 by 20 (EditorState's brushWidth, brushHeight
// and brushPixels) taken from one tile and stamped into the same or another. It is no
// part of the document: taking it is no undo step, and loading a picture or a palette
// leaves it as it is.
#include <string>
#include <string_view>

// The brush takes the pixels of the plane rectangle `width` by `height` (1 to 20 each) from
// (left, top), each read from the tile pixel the repeat in force shows there; with no
// repeat the rectangle must lie on the tile.
void TakeBrush(int left, int top, int width, int height);

// P and Ctrl+V: the brush's pixel (i, j) paints plane pixel (cursor.x + i, cursor.y + j),
// through the repeat in force or cut off at the tile's edges without one, and with a
// symmetry each of those pixels' images too. Every brush pixel paints, whatever its colour.
// The images are painted first, from the last to the first in their numbered order
// (SymmetryImageCount), and the brush itself last; each of them row by row from the top and
// each row from left to right; a pixel painted twice keeps the later colour. So the brush
// lands as it was taken wherever it meets its images. The Tile is then shown as a loaded
// picture is. False, with nothing done, while there is no brush.
bool StampBrush();

// "7x5", or "" while there is no brush.
std::string BrushSizeName();
// The brush's cells, "G Brush" on row 21 and the size on row 22 from column 29, or blanks.
void ShowBrushSetting();
constexpr int BrushRow = 21;
constexpr std::string_view BrushHotkey = "G ", BrushLabel = "Brush";
