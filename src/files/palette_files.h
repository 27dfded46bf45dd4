#pragma once
// Palette files: 768 bytes, red, green and blue of entries 0-255.
#include <string_view>

void LoadPalette();
void SavePalette();
void ReadPaletteFile(std::string_view name);
void WritePaletteFile(std::string_view name);
