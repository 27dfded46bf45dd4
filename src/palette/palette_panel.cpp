#include "palette/palette_panel.h"

#include "shell/editor_state.h"

void HandlePaletteKeys() {}
void DrawPaletteCursor(int) {}
void ShowCurrentColour() {}

void ColourStepUp() {
    editor.currentColour = editor.currentColour == 255 ? 0 : int16_t(editor.currentColour + 1);
    ShowCurrentColour();
}

void ColourStepDown() {
    editor.currentColour = editor.currentColour == 0 ? 255 : int16_t(editor.currentColour - 1);
    ShowCurrentColour();
}
