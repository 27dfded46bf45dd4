// The palette cursor, picking and stepping the current colour, and its readout.
#include <gtest/gtest.h>

#include <string>

#include "editor_harness.h"
#include "palette/palette.h"
#include "palette/palette_panel.h"
#include "platform/ports.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace {

// The ColourSwatch is filled with the colour and the readout gives its true components.
::testing::AssertionResult ShowsCurrentColour(int colour) {
    for (int y = 165; y <= 188; ++y)
        for (int x = 192; x <= 211; ++x)
            if (ScreenPixel(x, y) != colour)
                return ::testing::AssertionFailure()
                       << "swatch pixel (" << x << ", " << y << ") is " << int(ScreenPixel(x, y));
    if (ScreenPixel(191, 165) != 0 || ScreenPixel(212, 188) != 0 || ScreenPixel(192, 189) != 0)
        return ::testing::AssertionFailure() << "the swatch spills over";
    const std::string readout = TextAt(20, 24, 16);
    if (readout != ColourReadoutFor(colour))
        return ::testing::AssertionFailure()
               << "readout \"" << readout << "\", not \"" << ColourReadoutFor(colour) << "\"";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(PaletteCursor, ArrowsMoveItWithWrapAround) {
    const struct {
        std::string keys;
        int col, row;
    } cases[] = {
        {"<Left>", 31, 0},
        {"<Up>", 0, 7},
        {"<Right>", 1, 0},
        {"<Down>", 0, 1},
        {"<Left><Up><Right>", 0, 7},
        {"<Left><Up><Down>", 31, 0},
        {Repeat("<Right>", 32) + Repeat("<Down>", 9), 0, 1},
        {"<Right>H<Down>P", 1, 1},     // a lone letter is no arrow
        {"e<Right><Down><Tab>", 0, 0}, // edit mode arrows belong to the tile cursor
    };
    for (const auto& c : cases) {
        RunKeys(c.keys);
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(editor.paletteCol, c.col);
        EXPECT_EQ(editor.paletteRow, c.row);
        // The old outline is back in 0, sides shared with neighbours included.
        EXPECT_TRUE(PaletteGridShowsCursorAt(c.col, c.row));
        EXPECT_EQ(editor.currentColour, 0) << "a move picks no colour";
        EXPECT_TRUE(ShowsCurrentColour(0));
    }
}

TEST(PaletteCursor, SpacePicksTheSwatchUnderIt) {
    const struct {
        std::string keys;
        int colour;
    } cases[] = {
        {"<Right><Right><Right>" + Repeat("<Down>", 5) + "<Space>", 29},
        {"<Left><Up><Space>", 255},
        {"<Space>", 0},
        {"<Right><Space><Right>", 8},
    };
    for (const auto& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(editor.currentColour, c.colour) << c.keys;
        EXPECT_TRUE(ShowsCurrentColour(c.colour)) << c.keys;
    }
}

TEST(ColourSteps, WrapAtBothEndsInBothModes) {
    const struct {
        std::string keys;
        int colour;
    } cases[] = {
        {"n", 255}, {"nm", 0},          {"M", 1},
        {"mmN", 1}, {"en", 255},        {"enm", 0},
        {"eMM", 2}, {"e<Space>n", 255}, {Repeat("m", 40), 40},
    };
    for (const auto& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(editor.currentColour, c.colour) << c.keys;
        EXPECT_TRUE(ShowsCurrentColour(c.colour)) << c.keys;
        EXPECT_TRUE(PaletteGridShowsCursorAt(0, 0)) << "the palette cursor stays";
    }
}

TEST(ColourReadout, ShowsIndexAndComponents) {
    RunKeys(Repeat("m", 40));
    EXPECT_EQ(TextAt(20, 24, 16), " 40, 63, 0, 0   ");
    EXPECT_EQ(TextColourAt(20, 25), 15);

    // A shorter readout after the longest one leaves the cells after it blank.
    RunKeys("");
    SetRGB(255, {63, 63, 63});
    editor.currentColour = 255;
    ShowCurrentColour();
    EXPECT_EQ(TextAt(20, 24, 16), " 255, 63, 63, 63");
    editor.currentColour = 7;
    ShowCurrentColour();
    EXPECT_EQ(TextAt(20, 24, 16), " 7, 42, 42, 42  ");
}

TEST(PaletteInversion, InvertsAndInvertsBackWithTheReadoutTrue) {
    RunKeys("i");
    for (size_t i = 0; i < 768; ++i)
        ASSERT_EQ(DacEntries()[i], 63 - DefaultPalette()[i]) << "component " << i;
    EXPECT_EQ(TextAt(20, 24, 16), " 0, 63, 63, 63  ");
    EXPECT_TRUE(ShowsCurrentColour(0));

    RunKeys(Repeat("m", 40) + "iI");
    EXPECT_EQ(DacEntries(), DefaultPalette());
    EXPECT_EQ(TextAt(20, 24, 16), " 40, 63, 0, 0   ");

    // In EditMode "i" inverts the tile instead.
    RunKeys("ei");
    EXPECT_EQ(DacEntries(), DefaultPalette());
}
