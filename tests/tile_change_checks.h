#pragma once
// What the suites of keys that change the whole tile share (shift, turn, stamp): random
// tiles, picture files of them, the editor's fields apart from the screen, and the check
// that both views and the readout show a tile.
#include <gtest/gtest.h>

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
