#pragma once
// The 8x8 font of the text grid. Row 0 is the top row; bit 7 is the leftmost pixel.
#include <array>
#include <cstdint>

using Glyph = std::array<uint8_t, 8>;

const Glyph& GlyphFor(unsigned char code);
