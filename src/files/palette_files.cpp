#include "files/palette_files.h"

void LoadPalette() {}
void SavePalette() {}
void ReadPaletteFile(std::string_view) {}
void WritePaletteFile(std::string_view) {}
