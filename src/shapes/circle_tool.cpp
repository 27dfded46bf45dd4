#include "shapes/circle_tool.h"

#include <cstdint>
#include <limits>
#include <string>

#include "palette/palette_panel.h"
#include "platform/clip_window.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "recovery/recovery.h"
#include "shapes/line_tool.h"
#include "shapes/plane_figures.h"
#include "shapes/shape_preview.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "shell/quit_prompt.h"
#include "shell/screen_layout.h"
#include "tile/zoom_view.h"

namespace {
// The colour in which the fixed screen draws the frame around the PreviewArea.
constexpr int PreviewFrameColour = 19;

void PrintFillMark() {
    Locate(5, 29);
    PrintLabel(editor.circleFill ? "X" : " ");
}

// Covers the tool list and the shape list; the fill mark shows the retained fill, which is
// what the preview draws.
void PrintCircleLabels() {
    Locate(9, 29);
    PrintHotkey("RET ");
    PrintLabel("Apply");
    Locate(10, 29);
    PrintHotkey("ESC ");
    PrintLabel("Cancel");
    Locate(3, 28);
    PrintLabel("Circle:");
    Locate(5, 28);
    PrintLabel(editor.circleFill ? "[X] " : "[ ] ");
    PrintHotkey("F");
    PrintLabel("ill   ");
    Locate(6, 28);
    PrintHotkey("+");
    PrintLabel("Larger    ");
    Locate(7, 28);
    PrintHotkey("-");
    PrintLabel("Smaller");
}

void HandleCircleKeys() {
    const std::string key = LowerCase(editor.lastKey);
    if (key == "f") {
        editor.circleFill = editor.circleFill == On ? Off : On;
        PrintFillMark();
    } else if (key == "i") {
        InvertShapeColour();
    } else if (key == "m") {
        ColourStepUp();
    } else if (key == "n") {
        ColourStepDown();
    } else if (key == "x") {
        QuitPrompt();
    }
    if (editor.lastKey == "+") {
        if (editor.circleRadius < std::numeric_limits<int16_t>::max())
            ++editor.circleRadius;
    } else if (editor.lastKey == "-") {
        if (editor.circleRadius != 0)
            --editor.circleRadius;
    }
}
} // namespace

void CircleTool() {
    editor.panelKind = CirclePanel;
    editor.circleCentre = editor.cursor;
    editor.circleRadius = 0;
    PrintCircleLabels();
    if (editor.mode == EditMode)
        ShowCircleCommands();
    do {
        RenderCirclePreview();
        // A change made inside the tool is kept as well.
        if (!KeyWaiting())
            UpdateRecoveryFile();
        editor.lastKey = PollKey();
        if (editor.mode == PaletteMode) {
            HandlePaletteKeys();
        } else {
            MoveTileCursor();
            editor.circleCentre = editor.cursor;
        }
        HandleModeKeys();
        HandleCircleKeys();
        EndShape();
    } while (!editor.shapeDone);
}

namespace {
void CoverCircleOnPlane(TileCoverage& coverage) {
    CoverPlaneCircle(coverage, editor.circleCentre, editor.circleRadius, editor.circleFill != Off);
}
} // namespace

void RenderCirclePreview() {
    if (editor.repeatLayout != NoRepeat) {
        LayPlaneFigureOverTile(CoverCircleOnPlane);
        return;
    }
    const int x = PreviewAreaLeft + editor.circleCentre.x;
    const int y = PreviewAreaTop + editor.circleCentre.y;
    SetClipWindow(PreviewAreaLeft, PreviewAreaTop, PreviewAreaRight, PreviewAreaBottom,
                  ContrastColour());
    DrawCircle(x, y, editor.circleRadius, editor.currentColour);
    ResetClipWindow();
    if (editor.circleFill) {
        // The frame, for a moment in the fill colour, closes the outline where the tile's
        // edge has cut it away.
        DrawLine(PreviewAreaLeft - 1, PreviewAreaTop - 1, PreviewAreaRight + 1,
                 PreviewAreaBottom + 1, editor.currentColour, BoxOutline);
        FloodFill(x, y, editor.currentColour);
        DrawLine(PreviewAreaLeft - 1, PreviewAreaTop - 1, PreviewAreaRight + 1,
                 PreviewAreaBottom + 1, PreviewFrameColour, BoxOutline);
    }
    if (editor.symmetry != NoSymmetry)
        AddSymmetryImagesOfDrawnShape();
    LayShapeOverTile();
}
