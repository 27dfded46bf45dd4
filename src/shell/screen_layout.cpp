#include "shell/screen_layout.h"

#include "shell/main_loop.h"

// Drawn in full by the screen-layout work; the tool marks already stand.
void DrawScreen() {
    ShowToolMarks();
}
void PrintCentred(int, int, std::string_view) {}
void ShowPaletteCommands() {}
void ShowPictureCommands() {}
void ShowLineCommands() {}
void ShowCircleCommands() {}
void ShowEditCommands() {}
