#pragma once
// What the suites of keys that change the whole tile share (shift, turn, stamp): random
// tiles, picture files of them, the editor's fields apart from the screen, and the check
// that both views and the readout show a tile.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/ports.h"
#include "shape_tool_support.h"
#include "shell/editor_state.h"
#include "view_checks.h"

inline TileColours RandomTile(unsigned seed) {
    std::mt19937 random(seed);
    TileColours pixels{};
    for (uint8_t& p : pixels)
        p = uint8_t(random());
    return pixels;
}

inline void WritePicture(const std::string& name, const TileColours& pixels) {
    Bytes bytes{20, 0, 20, 0};
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    WriteWholeFile(name, bytes);
}

// What the editor holds apart from the screen, in one comparable piece.
inline std::vector<int> EditorFields() {
    std::vector<int> fields{
        editor.cursor.x,       editor.cursor.y,       editor.mode,         editor.pixelTool,
        editor.panelKind,      editor.currentColour,  editor.paletteCol,   editor.paletteRow,
        editor.lineStart.x,    editor.lineStart.y,    editor.lineEnd.x,    editor.lineEnd.y,
        editor.circleCentre.x, editor.circleCentre.y, editor.circleRadius, editor.repeatLayout,
        editor.symmetry,       editor.brushWidth,     editor.brushHeight};
    for (const uint16_t word : editor.Tile)
        fields.push_back(word);
    for (const uint8_t pixel : editor.brushPixels)
        fields.push_back(pixel);
    for (const uint8_t component : DacEntries())
        fields.push_back(component);
    return fields;
}

// The cursor readout's 11 cells for a position and a colour.
inline std::string ReadoutFor(int x, int y, int colour) {
    std::string text = std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(colour);
    return text + std::string(11 - text.size(), ' ');
}

// Both views show the tile, the outline stands on the cursor and the readout reads it.
inline ::testing::AssertionResult ViewsShow(const TileColours& pixels, int cx, int cy) {
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (auto shows = TilePixelShows(x, y, pixels[size_t(y * 20 + x)]); !shows)
                return shows;
    if (auto outline = GridLinesShowCursorAt(cx, cy); !outline)
        return outline;
    const std::string readout = TextAt(7, 17, 11);
    if (readout != ReadoutFor(cx, cy, pixels[size_t(cy * 20 + cx)]))
        return ::testing::AssertionFailure() << "the readout reads \"" << readout << "\"";
    return ::testing::AssertionSuccess();
}

// A key applied to the tile: the key pressed, and the tile as it must be after it.
struct TileKeyPress {
    std::string key;
    TileColours after;
};

// Random tiles, cursors and presses (`press` picks one for the tile as it stands): after
// every press the tile is the one expected, both views and the readout show it with the
// cursor where it stood, and the screen and the editor's fields are what loading that tile
// from a file gives. In a test of InTempDirectory.
inline void ExpectPressesShowAsLoaded(
    unsigned seed, int presses,
    const std::function<TileKeyPress(std::mt19937&, const TileColours&)>& press) {
    std::mt19937 random(seed * 7919);
    TileColours pixels = RandomTile(seed);
    WritePicture("RANDOM", pixels);
    const int cx = int(random() % 20), cy = int(random() % 20);
    const std::string start = "e" + CursorTo(cx, cy) + "lRANDOM<Enter>";
    std::string keys = start;
    for (int n = 0; n < presses; ++n) {
        const TileKeyPress next = press(random, pixels);
        keys += next.key;
        pixels = next.after;
        SCOPED_TRACE(keys);
        RunKeys(keys);
        ASSERT_EQ(TileContents(), pixels);
        ASSERT_TRUE(ViewsShow(pixels, cx, cy));
    }
    const std::vector<uint8_t> changedScreen = ScreenSnapshot();
    const std::vector<int> changedFields = EditorFields();
    WritePicture("CHANGED", pixels);
    RunKeys(start + "lCHANGED<Enter>");
    EXPECT_EQ(ScreenSnapshot(), changedScreen) << "seed " << seed;
    EXPECT_EQ(EditorFields(), changedFields) << "seed " << seed;
}
