// The characters kept beside the text grid against the glyphs on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor_harness.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "platform/text_shadow.h"
#include "platform/video.h"

namespace {

// TextAt reads "?" both for that glyph and for a cell no glyph matches.
bool ShowsQuestionMark(int row, int column) {
    const Glyph& glyph = GlyphFor('?');
    const uint8_t* cell = FrameBuffer + (row - 1) * 8 * ScreenWidth + (column - 1) * 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((cell[y * ScreenWidth + x] != 0) != bool(glyph[size_t(y)] & (0x80 >> x)))
                return false;
    return true;
}

// Each cell reads back from its pixels, through the font, as the character kept for it; a
// cell of graphics, which no glyph matches, was given no character.
void ExpectShadowIsTheScreensText() {
    for (int row = 1; row <= TextRows; ++row)
        for (int column = 1; column <= TextColumns; ++column) {
            char shown = TextAt(row, column, 1)[0];
            if (shown == '?' && !ShowsQuestionMark(row, column))
                shown = ' ';
            const char kept = TextShadow[row - 1][column - 1];
            EXPECT_EQ(kept, shown)
                << "row " << row << ", column " << column << " shows '" << shown << "'";
        }
}

struct ScreenCase {
    const char* name;
    std::string keys;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class ShadowOfScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ShadowOfScreen, EveryCellAgreesWithItsGlyph) {
    RunKeys(GetParam().keys);
    ExpectShadowIsTheScreensText();
}

// Read back from the pixels alone, the screen gives the same characters.
TEST_P(ShadowOfScreen, ReadingThePixelsBackGivesTheSame) {
    RunKeys(GetParam().keys);
    char kept[TextRows][TextColumns];
    std::memcpy(kept, TextShadow, sizeof kept);
    std::memset(TextShadow, '#', sizeof TextShadow);
    ReadTextShadowFromScreen();
    EXPECT_EQ(std::memcmp(kept, TextShadow, sizeof kept), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShadowOfScreen,
    ::testing::Values(ScreenCase{"Start", ""}, ScreenCase{"EditModeDrawn", "mmmme<Right><Space>"},
                      ScreenCase{"LineTool", "eabf<Right>"}, ScreenCase{"CircleTool", "eb++f"},
                      ScreenCase{"AfterAShapeTool", "ea<Right><Enter>d"},
                      ScreenCase{"QuitQuestion", "x"}, ScreenCase{"Prompt", "sgrass"},
                      // A line over the colour readout, erased and cancelled: the rows under
                      // the prompt are put back, the characters with the pixels.
                      ScreenCase{"AfterALongLine", "s" + std::string(60, 'w') + "<Esc><Enter>"},
                      ScreenCase{"FailureMessage", "lnone/x<Enter>"},
                      ScreenCase{"RedoFromStart", "sa,b<Enter>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextShadow, ClearingTheScreenBlanksItAndTextFillsIt) {
    RunKeys("");
    ClearScreen();
    EXPECT_EQ(ShadowText(1, 1, TextColumns), std::string(TextColumns, ' '));
    Locate(25, 38);
    PrintText("abcd", false); // the row full, the last character goes on below, on row 25
    EXPECT_EQ(ShadowText(25, 37, 10), " abc");
    EXPECT_EQ(ShadowText(25, 1, 2), "d ");
    EXPECT_EQ(ShadowText(26, 1, 2), "");
    EXPECT_EQ(ShadowText(1, 41, 2), "");
}

} // namespace
