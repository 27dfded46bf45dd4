#pragma once
// Palette files: 768 bytes, red, green and blue of entries 0-255, and beside each the
// palette's cycle ranges (files/palette_cycles.h).
//
// A failed load or save shows its message on the MessageRow and waits for one key; the
// editor then goes on with the palette as it was.
#include <string_view>

void LoadPalette();
void SavePalette();
// Both throw FileFailure, having closed the file; the palette changes only after the
// whole file has been read.
void ReadPaletteFile(std::string_view name);
void WritePaletteFile(std::string_view name);
