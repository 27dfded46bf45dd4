#include "shell/main_loop.h"

#include "brush/brush_keys.h"
#include "cycling/cycle_clock.h"
#include "cycling/cycle_keys.h"
#include "history/history.h"
#include "palette/palette_editing.h"
#include "palette/palette_panel.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "recovery/recovery.h"
#include "shapes/circle_tool.h"
#include "shapes/line_tool.h"
#include "shell/editor_state.h"
#include "shell/quit_prompt.h"
#include "shell/screen_layout.h"
#include "shell/seamless_keys.h"
#include "speech/speech.h"
#include "tile/pixel_tools.h"
#include "tile/tile_shift.h"
#include "tile/tile_turns.h"
#include "tile/zoom_view.h"

bool mainLoopPolling;

void StartEditor() {
    mainLoopPolling = false;
    editor = EditorState{};
    editor.Tile[0] = TileSize;
    editor.Tile[1] = TileSize;
    editor.hotkeyColour = 9;
    editor.textColour = 15;
    editor.paletteCol = 0;
    editor.paletteRow = 0;
    editor.cursor = {0, 0};
    editor.pixelTool = Draw;
    editor.panelKind = PicturePanel;
    ClearScreen();
    EnterGraphicsMode();
    editor.mode = PaletteMode;
    ShowPaletteCommands();
    DrawScreen();
    ResetHistory();
    ResetSpeech();
}

void RunEditor() {
    StartEditor();
    OfferRecovery();
    // A restored session's ranges cycle from their start again.
    RestartCycling();
    for (;;)
        MainLoopPass();
}

void MainLoopPass() {
    if (!KeyWaiting())
        UpdateRecoveryFile();
    mainLoopPolling = true;
    editor.lastKey = PollKey();
    mainLoopPolling = false;
    // Without a key every handler would do nothing.
    if (editor.lastKey.empty())
        return;
    BeginHistoryStep();
    HandleModeKeys();
    HandleShapeKeys();
    HandlePixelToolKeys();
    const std::string key = LowerCase(editor.lastKey);
    if (key == "m")
        ColourStepUp();
    else if (key == "n")
        ColourStepDown();
    else if (key == "x")
        QuitPrompt();
    if (editor.mode == PaletteMode) {
        HandlePaletteKeys();
    } else {
        MoveTileCursor();
        HandleEditKeys();
    }
    // Keys that no handler above acts on.
    HandleTileShiftKeys();
    HandlePaletteEditKeys();
    HandleHistoryKeys();
    HandleSeamlessKeys();
    HandleTileTurnKeys();
    HandleBrushKeys();
    HandleCycleKeys();
    EndHistoryStep();
}

void HandleModeKeys() {
    const std::string key = LowerCase(editor.lastKey);
    if (key == "c") {
        editor.mode = PaletteMode;
        ShowPaletteCommands();
    } else if (key == "e") {
        editor.mode = EditMode;
        ShowEditCommands();
    }
    if (editor.lastKey == KeyTab) {
        if (editor.mode == PaletteMode) {
            editor.mode = EditMode;
            ShowEditCommands();
        } else {
            editor.mode = PaletteMode;
            ShowPaletteCommands();
        }
    }
}

void HandleShapeKeys() {
    const std::string key = LowerCase(editor.lastKey);
    if (key == "a")
        LineTool();
    else if (key == "b")
        CircleTool();
    else
        return;
    if (editor.mode == EditMode)
        ShowPictureCommands();
}

void HandlePixelToolKeys() {
    const std::string key = LowerCase(editor.lastKey);
    if (key == "d")
        editor.pixelTool = Dropper;
    else if (key == "r")
        editor.pixelTool = Replace;
    else if (key == "w")
        editor.pixelTool = Draw;
    else
        return;
    ShowToolMarks();
}

void ShowToolMarks() {
    for (int16_t tool = Dropper; tool <= Draw; ++tool) {
        Locate(4 + tool, 29);
        PrintText(editor.pixelTool == tool ? "X" : " ", true);
    }
}
