#include "platform/text_shadow.h"

#include <algorithm>

#include "platform/font.h"
#include "platform/video.h"

std::string ShadowText(int row, int column, int width) {
    if (row < 1 || row > TextRows || column < 1 || column > TextColumns || width <= 0)
        return {};
    const int cells = std::min(width, TextColumns - column + 1);
    return std::string(&TextShadow[row - 1][column - 1], size_t(cells));
}

namespace {
// The printable character whose glyph the cell shows in one colour on colour 0, or a blank.
char CharacterShownAt(int row, int column) {
    const uint8_t* cell = FrameBuffer + (row - 1) * 8 * ScreenWidth + (column - 1) * 8;
    Glyph shape{};
    int colour = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t pixel = cell[y * ScreenWidth + x];
            if (pixel == 0)
                continue;
            if (colour != 0 && pixel != colour)
                return ' ';
            colour = pixel;
            shape[size_t(y)] = uint8_t(shape[size_t(y)] | (0x80 >> x));
        }
    for (int code = '!'; code <= '~'; ++code)
        if (GlyphFor(static_cast<unsigned char>(code)) == shape)
            return char(code);
    return ' ';
}
} // namespace

void ReadTextShadowFromScreen() {
    for (int row = 1; row <= TextRows; ++row)
        for (int column = 1; column <= TextColumns; ++column)
            TextShadow[row - 1][column - 1] = CharacterShownAt(row, column);
}
