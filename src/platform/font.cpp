#include "platform/font.h"

// Placeholder until the real glyphs are drawn: every code shows a hollow box.
const Glyph& GlyphFor(unsigned char) {
    static const Glyph box{0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
    return box;
}
