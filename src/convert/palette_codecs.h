#pragma once
// The reader and writer of each palette format (each in a source file of its own, named
// for the format), what tells their files apart, and what they share.
#include <string>
#include <vector>

#include "convert/palette_formats.h"

constexpr int PaletteEntryCount = 256;

// Entry from 8-bit components, each narrowed to 6 bits.
void SetEntryFrom8Bit(Palette6& palette, int entry, int red, int green, int blue);
// Component 0-2 of entry, widened to 8 bits.
uint8_t EntryComponent8Bit(const Palette6& palette, int entry, int component);

bool DecodeRawPalette(const std::vector<uint8_t>& bytes, Palette6& palette);

// GIMP palettes, with Channels: RGB or RGBA (the alpha column read and dropped).
bool IsGimpPalette(const std::vector<uint8_t>& bytes);
bool DecodeGimpPalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);

bool IsJascPalette(const std::vector<uint8_t>& bytes);
bool DecodeJascPalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);

// One RRGGBB a line, "#" or "0x" before it accepted; written lowercase without them.
bool IsHexPalette(const std::vector<uint8_t>& bytes);
bool DecodeHexPalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);
std::string EncodeHexPalette(const Palette6& palette);

// ";" comment lines and one AARRGGBB a line, the alpha dropped.
bool IsPaintNetPalette(const std::vector<uint8_t>& bytes);
bool DecodePaintNetPalette(const std::vector<uint8_t>& bytes, Palette6& palette,
                           std::string& error);
std::string EncodePaintNetPalette(const Palette6& palette);

// Adobe Swatch Exchange 1.0: colour blocks, groups flattened; RGB, CMYK, LAB and grey.
bool IsAsePalette(const std::vector<uint8_t>& bytes);
bool DecodeAsePalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);
std::vector<uint8_t> EncodeAsePalette(const Palette6& palette);

// Photoshop swatches, version 1 alone, version 1 then 2 (as Photoshop writes them), or 2.
bool IsAcoPalette(const std::vector<uint8_t>& bytes);
bool DecodeAcoPalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);
std::vector<uint8_t> EncodeAcoPalette(const Palette6& palette);

// Microsoft's RIFF palette: "RIFF", "PAL ", and a "data" chunk holding a LOGPALETTE.
bool IsRiffPalette(const std::vector<uint8_t>& bytes);
bool DecodeRiffPalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);
std::vector<uint8_t> EncodeRiffPalette(const Palette6& palette);

// A PNG palette image: a 1xN or Nx1 strip, or a grid of equal square swatches.
bool IsPngFile(const std::vector<uint8_t>& bytes);
bool DecodePaletteImage(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);
