#include "shapes/line_tool.h"

#include <string>
#include <string_view>

#include "palette/palette_panel.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "recovery/recovery.h"
#include "shapes/plane_figures.h"
#include "shapes/shape_preview.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "shell/quit_prompt.h"
#include "shell/screen_layout.h"
#include "tile/pixel_block.h"
#include "tile/plane_cursor.h"
#include "tile/plane_fold.h"
#include "tile/zoom_view.h"

namespace {
// 0 while the cursor moves lineStart, 1 while it moves lineEnd; lives only in the tool.
int16_t activeEndpoint = 0;

void PrintOptionRow(int row, int16_t option, std::string_view letter, std::string_view rest) {
    Locate(row, 28);
    PrintLabel(option ? "[X] " : "[ ] ");
    PrintHotkey(letter);
    PrintLabel(rest);
}

void PrintBoxRow() {
    PrintOptionRow(5, editor.boxOption, "B", "ox    ");
}

void PrintFillRow() {
    PrintOptionRow(6, editor.fillOption, "F", "ill   ");
}

// Covers the tool list and the shape list; the marks show the retained options, which are
// what the preview draws.
void PrintLineLabels() {
    Locate(9, 29);
    PrintHotkey("RET ");
    PrintLabel("Apply");
    Locate(10, 29);
    PrintHotkey("ESC ");
    PrintLabel("Cancel");
    Locate(3, 28);
    PrintLabel("Line: ");
    PrintBoxRow();
    PrintFillRow();
    Locate(7, 28);
    PrintLabel(Spaces(8));
}

GridPoint& ActiveEndpoint() {
    return activeEndpoint == 0 ? editor.lineStart : editor.lineEnd;
}

void SwitchEndpoint() {
    DrawTileCursor(19);
    if (activeEndpoint == 0) {
        editor.cursor = TileCursorOver(editor.lineEnd);
        activeEndpoint = 1;
    } else {
        editor.cursor = TileCursorOver(editor.lineStart);
        activeEndpoint = 0;
    }
    DrawTileCursor(40);
    // The readout follows the cursor to the other endpoint.
    ShowCursorInfo();
}

void HandleLineKeys() {
    const std::string key = LowerCase(editor.lastKey);
    if (key == "b") {
        if (editor.boxOption == On) {
            editor.boxOption = Off;
            editor.fillOption = Off;
            PrintBoxRow();
            PrintFillRow();
        } else {
            editor.boxOption = On;
            PrintBoxRow();
        }
    } else if (key == "f") {
        if (editor.fillOption == On) {
            editor.fillOption = Off;
            PrintFillRow();
        } else {
            editor.boxOption = On;
            editor.fillOption = On;
            PrintBoxRow();
            PrintFillRow();
        }
    } else if (key == "i") {
        InvertShapeColour();
    } else if (key == "m") {
        ColourStepUp();
    } else if (key == "n") {
        ColourStepDown();
    } else if (key == "s") {
        SwitchEndpoint();
    } else if (key == "x") {
        QuitPrompt();
    }
}
} // namespace

void LineTool() {
    editor.panelKind = LinePanel;
    editor.lineStart = editor.cursor;
    editor.lineEnd = editor.cursor;
    activeEndpoint = 0;
    PrintLineLabels();
    if (editor.mode == EditMode)
        ShowLineCommands();
    do {
        RenderLinePreview();
        // A change made inside the tool is kept as well.
        if (!KeyWaiting())
            UpdateRecoveryFile();
        editor.lastKey = PollKey();
        if (editor.mode == PaletteMode) {
            HandlePaletteKeys();
        } else if (editor.repeatLayout != NoRepeat) {
            // The arrows move the endpoint itself, not the wrapping tile cursor.
            MovePointOnPlane(ActiveEndpoint());
        } else {
            MoveTileCursor();
            ActiveEndpoint() = editor.cursor;
        }
        HandleModeKeys();
        HandleLineKeys();
        EndShape();
    } while (!editor.shapeDone);
}

namespace {
LineKind KindInForce() {
    return !editor.boxOption ? PlainLine : editor.fillOption ? FilledBox : BoxOutline;
}

void CoverLineOnPlane(TileCoverage& coverage) {
    CoverPlaneLine(coverage, editor.lineStart, editor.lineEnd, KindInForce());
}
} // namespace

void RenderLinePreview() {
    if (editor.repeatLayout != NoRepeat) {
        LayPlaneFigureOverTile(CoverLineOnPlane);
        return;
    }
    DrawLine(PreviewAreaLeft, PreviewAreaTop, PreviewAreaRight, PreviewAreaBottom, ContrastColour(),
             FilledBox);
    DrawLine(PreviewAreaLeft + editor.lineStart.x, PreviewAreaTop + editor.lineStart.y,
             PreviewAreaLeft + editor.lineEnd.x, PreviewAreaTop + editor.lineEnd.y,
             editor.currentColour, KindInForce());
    if (editor.symmetry != NoSymmetry)
        AddSymmetryImagesOfDrawnShape();
    LayShapeOverTile();
}

void EndShape() {
    editor.shapeDone = Off;
    if (editor.lastKey == KeyEnter)
        GetBlock(editor.Tile, PreviewAreaLeft, PreviewAreaTop);
    else if (editor.lastKey == KeyEsc)
        RestorePreview();
    else
        return;
    DrawScreen();
    editor.panelKind = PicturePanel;
    editor.shapeDone = On;
}
