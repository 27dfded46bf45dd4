#pragma once
// Animated GIFs of one indexed image whose palette changes from frame to frame, written
// through giflib. The first frame is the whole image, its own indices through the first
// palette as the global colour table. Each later frame draws only the pixels whose colour
// changed, within the smallest rectangle that holds them, through a local colour table of
// just the colours they show; the rest of the rectangle is transparent and keeps what the
// frame before showed. So a frame costs what changed in it, not the whole image again.
#include <cstdint>
#include <string>
#include <vector>

#include "image/indexed_png.h"

struct PaletteFrame {
    Rgb8Palette palette;
    int delay; // hundredths of a second
};

// pixels: width x height indices, row by row; frames: one at least. One frame makes a
// still GIF; more loop endlessly.
bool EncodePaletteAnimation(int width, int height, const std::vector<uint8_t>& pixels,
                            const std::vector<PaletteFrame>& frames, std::vector<uint8_t>& gif,
                            std::string& error);
