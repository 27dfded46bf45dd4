// Start-up, the main loop's dispatch, the mode and pixel-tool keys and the quit prompt,
// driven through the key queue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "shell/editor_state.h"

namespace {

std::vector<uint8_t> Screen() {
    return {FrameBuffer, FrameBuffer + FrameBufferSize};
}

// Everything of the editor state but the key of the last pass.
bool SameState(const EditorState& a, const EditorState& b) {
    auto point = [](GridPoint p, GridPoint q) { return p.x == q.x && p.y == q.y; };
    return point(a.lineStart, b.lineStart) && point(a.lineEnd, b.lineEnd) &&
           a.boxOption == b.boxOption && a.fillOption == b.fillOption &&
           point(a.circleCentre, b.circleCentre) && a.circleFill == b.circleFill &&
           a.circleRadius == b.circleRadius && a.hotkeyColour == b.hotkeyColour &&
           a.textColour == b.textColour && a.paletteCol == b.paletteCol &&
           a.paletteRow == b.paletteRow && point(a.cursor, b.cursor) && a.mode == b.mode &&
           a.pixelTool == b.pixelTool && a.panelKind == b.panelKind &&
           a.currentColour == b.currentColour && std::memcmp(a.Tile, b.Tile, sizeof a.Tile) == 0 &&
           a.shapeDone == b.shapeDone && a.repeatLayout == b.repeatLayout &&
           a.symmetry == b.symmetry;
}

std::string ToolMarks() {
    return TextAt(5, 29, 1) + TextAt(6, 29, 1) + TextAt(7, 29, 1);
}

} // namespace

TEST(StartUp, BlankTileDrawToolPaletteModeBothCursorsAtOrigin) {
    EXPECT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_EQ(editor.mode, PaletteMode);
    EXPECT_EQ(editor.pixelTool, Draw);
    EXPECT_EQ(editor.panelKind, PicturePanel);
    EXPECT_EQ(editor.currentColour, 0);
    EXPECT_EQ(editor.cursor.x, 0);
    EXPECT_EQ(editor.cursor.y, 0);
    EXPECT_EQ(editor.paletteCol, 0);
    EXPECT_EQ(editor.paletteRow, 0);
    EXPECT_EQ(editor.hotkeyColour, 9);
    EXPECT_EQ(editor.textColour, 15);
    EXPECT_EQ(editor.Tile[0], 20);
    EXPECT_EQ(editor.Tile[1], 20);
    for (int k = 2; k < TileWords; ++k)
        ASSERT_EQ(editor.Tile[k], 0) << k;
    EXPECT_EQ(ToolMarks(), "  X");
}

TEST(ModeKeys, SwitchModesAsTheyShould) {
    struct Case {
        const char* keys;
        int16_t mode;
    };
    const Case cases[] = {
        {"<Tab>", EditMode}, {"<Tab><Tab>", PaletteMode}, {"e", EditMode},
        {"E", EditMode},     {"ec", PaletteMode},         {"eC", PaletteMode},
        {"cc", PaletteMode}, {"ee<Tab>", PaletteMode},    {"c<Tab>", EditMode},
    };
    for (const Case& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(editor.mode, c.mode) << c.keys;
    }
}

TEST(PixelToolKeys, MoveTheMarkAmongTheThreeRows) {
    struct Case {
        const char* keys;
        int16_t tool;
        const char* marks;
    };
    const Case cases[] = {
        {"d", Dropper, "X  "}, {"r", Replace, " X "},  {"dw", Draw, "  X"},
        {"D", Dropper, "X  "}, {"dd", Dropper, "X  "}, {"eR", Replace, " X "},
    };
    for (const Case& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(editor.pixelTool, c.tool) << c.keys;
        EXPECT_EQ(ToolMarks(), c.marks) << c.keys;
    }
}

TEST(QuitPrompt, AsksAndYEndsTheProgram) {
    EXPECT_EQ(RunKeys("x"), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 26), "Quit - Are you sure? [y/n]");
    EXPECT_EQ(RunKeys("xy"), RunOutcome::Ended);
    EXPECT_EQ(RunKeys("XY"), RunOutcome::Ended);
    // Keys after the end are never read.
    EXPECT_EQ(RunKeys("xyq"), RunOutcome::Ended);
    EXPECT_TRUE(KeyWaiting());
}

TEST(QuitPrompt, NBlanksTheRowAndTheEditorGoesOnUnchanged) {
    RunKeys("e<Right>");
    const EditorState before = editor;
    const std::vector<uint8_t> screenBefore = Screen();
    for (const char* keys : {"e<Right>xn", "e<Right>xN", "e<Right>xqd<Enter>n"}) {
        EXPECT_EQ(RunKeys(keys), RunOutcome::Idle) << keys;
        EXPECT_TRUE(SameState(editor, before)) << keys;
        EXPECT_EQ(Screen(), screenBefore) << keys;
        EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' ')) << keys;
    }
    // The editor goes on after the prompt: the next key acts.
    RunKeys("xnd");
    EXPECT_EQ(editor.pixelTool, Dropper);
}

TEST(QuitPrompt, OtherKeysAreDroppedWhileItWaits) {
    RunKeys("xdy");
    EXPECT_EQ(editor.pixelTool, Draw);
    EXPECT_EQ(RunKeys("xde<Tab>y"), RunOutcome::Ended);
    EXPECT_EQ(editor.mode, PaletteMode);
}

TEST(MainLoop, KeysNoHandlerOwnsChangeNothing) {
    for (const char* start : {"", "e"}) {
        RunKeys(start);
        const EditorState before = editor;
        const std::vector<uint8_t> screenBefore = Screen();
        // H, P and G alone: the second characters of Up, Down and Home. In edit mode P
        // stamps the brush, of which there is none yet, and G grabs, here cancelled.
        const bool edit = *start != '\0';
        for (const char* key :
             {"<Enter>", "<Esc>", "H", "P", edit ? "G<Esc>" : "G", "q", "<F1>", "<F2>"}) {
            const std::string keys = std::string(start) + key;
            RunKeys(keys);
            EXPECT_TRUE(SameState(editor, before)) << keys;
            EXPECT_EQ(Screen(), screenBefore) << keys;
        }
    }
}

TEST(MainLoop, TheRightArrowIsNotTheKeyM) {
    RunKeys("<Right>");
    EXPECT_EQ(editor.currentColour, 0);
    RunKeys("e<Right>");
    EXPECT_EQ(editor.currentColour, 0);
    RunKeys("m");
    EXPECT_EQ(editor.currentColour, 1);
}

TEST(KeyQueue, KeysComeOutOldestFirstAndEmptyWhenNoneWaits) {
    DiscardKeys();
    PushKey("a");
    PushKey("b");
    EXPECT_EQ(PollKey(), "a");
    EXPECT_EQ(PollKey(), "b");
    EXPECT_FALSE(KeyWaiting());
}
