#include "platform/text_shadow.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/font.h"
#include "platform/video.h"

std::string ShadowText(int row, int column, int width) {
    if (row < 1 || row > TextRows || column < 1 || column > TextColumns || width <= 0)
        return {};
    const int cells = std::min(width, TextColumns - column + 1);
    return std::string(&TextShadow[row - 1][column - 1], size_t(cells));
}

namespace {
// The printable glyphs but the blank, each as its eight rows in one number, in order of
// those numbers: a cell's shape is found by a binary search.
struct Shape {
    uint64_t rows;
    char code;
};
using Shapes = std::array<Shape, '~' - '!' + 1>;

uint64_t RowsOf(const Glyph& glyph) {
    uint64_t rows = 0;
    for (const uint8_t row : glyph)
        rows = rows << 8 | row;
    return rows;
}

const Shapes& PrintableShapes() {
    static const Shapes shapes = [] {
        Shapes table{};
        for (int code = '!'; code <= '~'; ++code)
            table[size_t(code - '!')] = {RowsOf(GlyphFor(static_cast<unsigned char>(code))),
                                         char(code)};
        std::sort(table.begin(), table.end(),
                  [](const Shape& a, const Shape& b) { return a.rows < b.rows; });
        return table;
    }();
    return shapes;
}

// The printable character whose glyph the cell shows in one colour on colour 0, or a blank.
// A cell row is read as one number, so that the many blank rows cost one test each.
char CharacterShownAt(int row, int column) {
    const uint8_t* cell = FrameBuffer + (row - 1) * 8 * ScreenWidth + (column - 1) * 8;
    uint64_t rows = 0;
    uint8_t colour = 0;
    for (int y = 0; y < 8; ++y) {
        uint64_t pixels;
        std::memcpy(&pixels, cell + y * ScreenWidth, sizeof pixels);
        uint8_t bits = 0;
        for (int x = 0; pixels != 0 && x < 8; ++x, pixels >>= 8) { // leftmost pixel first
            const auto pixel = uint8_t(pixels & 0xFF);
            if (pixel == 0)
                continue;
            if (colour != 0 && pixel != colour)
                return ' ';
            colour = pixel;
            bits = uint8_t(bits | (0x80 >> x));
        }
        rows = rows << 8 | bits;
    }
    if (colour == 0)
        return ' ';
    const Shapes& shapes = PrintableShapes();
    const auto found = std::lower_bound(shapes.begin(), shapes.end(), rows,
                                        [](const Shape& s, uint64_t r) { return s.rows < r; });
    return found != shapes.end() && found->rows == rows ? found->code : ' ';
}
} // namespace

void ReadTextShadowFromScreen() {
    for (int row = 1; row <= TextRows; ++row)
        for (int column = 1; column <= TextColumns; ++column)
            TextShadow[row - 1][column - 1] = CharacterShownAt(row, column);
}
