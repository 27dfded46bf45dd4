#pragma once
// What the history suites compare: everything the user can see or the editor keeps, taken
// at the main loop; and running the editor on from where the last run stopped.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "editor_harness.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/script/key_script.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"

using Bytes = std::vector<uint8_t>;

// The document: the Tile's 404 bytes, the palette's 768 and the palette's cycle ranges.
struct Document {
    Bytes tile;
    Bytes palette;
    CycleRanges ranges;
    bool operator==(const Document&) const = default;
};

inline Document CurrentDocument() {
    const auto* tile = reinterpret_cast<const uint8_t*>(editor.Tile);
    return {Bytes(tile, tile + 2 * TileWords), Bytes(DacEntries().begin(), DacEntries().end()),
            editor.cycleRanges};
}

inline Document StartDocument() {
    Bytes tile(2 * TileWords, 0);
    tile[0] = tile[2] = TileSize;
    return {tile, Bytes(DefaultPalette().begin(), DefaultPalette().end()), CycleRanges{}};
}

// Every field of the editor's state but the key of the pass, as text, so that a
// difference shows which field it is.
inline std::string StateText() {
    const EditorState& e = editor;
    std::ostringstream s;
    s << "lineStart " << e.lineStart.x << "," << e.lineStart.y << " lineEnd " << e.lineEnd.x << ","
      << e.lineEnd.y << " box " << e.boxOption << " fill " << e.fillOption << " circleCentre "
      << e.circleCentre.x << "," << e.circleCentre.y << " circleFill " << e.circleFill << " radius "
      << e.circleRadius << " colours " << e.hotkeyColour << "," << e.textColour
      << " palette cursor " << e.paletteCol << "," << e.paletteRow << " cursor " << e.cursor.x
      << "," << e.cursor.y << " mode " << e.mode << " tool " << e.pixelTool << " panel "
      << e.panelKind << " colour " << e.currentColour << " shapeDone " << e.shapeDone
      << " cycling paused " << e.cyclingPaused;
    return s.str();
}

struct Shown {
    Bytes screen;
    Document document;
    std::string state;
    std::string textCursor; // where the next text goes, and in which colour
};

inline Shown ShownNow() {
    std::ostringstream text;
    text << TextRow() << "," << TextColumn() << " colour " << TextColour();
    return {Bytes(FrameBuffer, FrameBuffer + FrameBufferSize), CurrentDocument(), StateText(),
            text.str()};
}

// The first screen row that differs, for a readable failure.
inline std::string FirstDifference(const Bytes& a, const Bytes& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "pixel (" + std::to_string(i % ScreenWidth) + ", " +
                   std::to_string(i / ScreenWidth) + ") is " + std::to_string(a[i]) + ", not " +
                   std::to_string(b[i]);
    return a.size() == b.size() ? "none" : "sizes differ";
}

inline ::testing::AssertionResult SameScreenAndDocument(const Shown& got, const Shown& want) {
    if (got.screen != want.screen)
        return ::testing::AssertionFailure()
               << "screens differ: " << FirstDifference(got.screen, want.screen);
    if (got.document.tile != want.document.tile)
        return ::testing::AssertionFailure() << "tiles differ";
    if (got.document.palette != want.document.palette)
        return ::testing::AssertionFailure() << "palettes differ";
    if (got.document.ranges != want.document.ranges)
        return ::testing::AssertionFailure() << "cycle ranges differ";
    if (got.state != want.state)
        return ::testing::AssertionFailure()
               << "states differ:\n  " << got.state << "\n  " << want.state;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameEverything(const Shown& got, const Shown& want) {
    ::testing::AssertionResult same = SameScreenAndDocument(got, want);
    if (same && got.textCursor != want.textCursor)
        return ::testing::AssertionFailure()
               << "text cursors differ: " << got.textCursor << " and " << want.textCursor;
    return same;
}

inline void RunMainLoop() {
    for (;;)
        MainLoopPass();
}

// Queues more keys and runs the main loop on from where the last run left it waiting;
// the beeps are not counted afresh.
inline RunOutcome ContinueKeys(std::string_view script) {
    const KeyScript keys = ParseKeyScript(script);
    EXPECT_TRUE(keys.ok) << keys.error;
    for (const std::string& key : keys.keys)
        PushKey(key);
    return RunScripted(RunMainLoop);
}
