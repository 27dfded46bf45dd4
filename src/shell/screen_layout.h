#pragma once
// The fixed screen and the command panel.
#include <string_view>

void DrawScreen();
void PrintCentred(int row, int colour, std::string_view text);
void ShowPaletteCommands();
void ShowPictureCommands();
void ShowLineCommands();
void ShowCircleCommands();
void ShowEditCommands();
