#include <gtest/gtest.h>

#include <set>

#include "platform/font.h"

namespace {
bool Empty(const Glyph& g) {
    for (uint8_t row : g)
        if (row)
            return false;
    return true;
}
} // namespace

TEST(Font, PrintableGlyphsAreDistinctAndDrawn) {
    std::set<Glyph> seen;
    for (int code = 32; code <= 126; ++code) {
        const Glyph& g = GlyphFor(static_cast<unsigned char>(code));
        EXPECT_TRUE(seen.insert(g).second) << "glyph " << code << " repeats an earlier one";
        EXPECT_EQ(Empty(g), code == ' ') << "glyph " << code;
    }
}

TEST(Font, OtherCodesShowOnePlaceholder) {
    const Glyph& placeholder = GlyphFor(0);
    EXPECT_FALSE(Empty(placeholder));
    for (int code = 32; code <= 126; ++code)
        EXPECT_NE(GlyphFor(static_cast<unsigned char>(code)), placeholder) << "glyph " << code;
    for (int code = 0; code <= 255; ++code) {
        if (code >= 32 && code <= 126)
            continue;
        EXPECT_EQ(GlyphFor(static_cast<unsigned char>(code)), placeholder) << "code " << code;
    }
}
