#pragma once
// Palettes in the editor's raw 768-byte files, GIMP palettes, JASC-PAL files and a PNG
// sheet of the 256 swatches. In memory a palette is as the editor keeps it: red, green,
// blue of entries 0-255, 6-bit components.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Palette6 = std::array<uint8_t, 768>;

enum class PaletteFormat { Raw, Gimp, Jasc, Sheet };

// 6-bit to 8-bit spreads the top bits into the bottom ones, so 63 becomes 255; 8-bit to
// 6-bit keeps the top six bits. Narrowing a widened component gives it back.
uint8_t WidenComponent(uint8_t sixBit);
uint8_t NarrowComponent(uint8_t eightBit);

// By content: a "GIMP Palette" or "JASC-PAL" first line, or else raw bytes. A PNG file is
// told apart too, to refuse it clearly.
PaletteFormat DetectPaletteFormat(const std::vector<uint8_t>& bytes);

// Decodes any readable format. Raw files read as the editor reads them: the first 768
// bytes, missing bytes as 0, the low six bits of each. Text palettes with fewer than 256
// colours leave the rest black. Errors name the line at fault.
bool DecodePalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);

std::vector<uint8_t> EncodeRawPalette(const Palette6& palette);
std::string EncodeGimpPalette(const Palette6& palette, const std::string& name);
std::string EncodeJascPalette(const Palette6& palette);

// The sheet: 16 rows of 16 swatches, each 16x16 pixels of its own index, entry 0 top left.
constexpr int SheetSwatchSide = 16;
constexpr int SheetSide = 16 * SheetSwatchSide;
std::vector<uint8_t> PaletteSheetPixels();

// "raw", "gpl", "jasc" or "png"; false for any other name.
bool PaletteFormatFromName(const std::string& name, PaletteFormat& format);
// ".gpl" GIMP, ".png" the sheet, any other ending raw; endings in any case.
PaletteFormat PaletteFormatFromEnding(const std::string& path);
