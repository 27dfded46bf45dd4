#pragma once
// Palettes in every format the converter reads and writes: the editor's raw 768-byte
// files, GIMP palettes, JASC-PAL and Microsoft RIFF palettes, .hex lists, Paint.NET
// palettes, Adobe Swatch Exchange and Photoshop swatch files, PNG palette images (read
// only) and a PNG sheet of the 256 swatches (written only). In memory a palette is as the
// editor keeps it: red, green, blue of entries 0-255, 6-bit components.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Palette6 = std::array<uint8_t, 768>;

// Sheet is a PNG: the swatch sheet when written, a palette image when read.
enum class PaletteFormat { Raw, Gimp, Jasc, Sheet, Hex, PaintNet, Ase, Aco, Riff };

// 6-bit to 8-bit spreads the top bits into the bottom ones, so 63 becomes 255; 8-bit to
// 6-bit keeps the top six bits. Narrowing a widened component gives it back.
uint8_t WidenComponent(uint8_t sixBit);
uint8_t NarrowComponent(uint8_t eightBit);

// By content, never by the file's name: a signature (PNG, RIFF, ASEF), a first line
// ("GIMP Palette", "JASC-PAL", a Paint.NET comment or colour, a hex colour), the header of
// a Photoshop swatch file, or else raw bytes.
PaletteFormat DetectPaletteFormat(const std::vector<uint8_t>& bytes);

// Decodes any readable format. Raw files read as the editor reads them: the first 768
// bytes, missing bytes as 0, the low six bits of each. A palette of fewer than 256 colours
// leaves the rest black; more is refused. Errors say what is wrong and where.
bool DecodePalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error);

// The file of any format but the sheet; name is the palette's own name where the format
// keeps one.
std::vector<uint8_t> EncodePalette(PaletteFormat format, const Palette6& palette,
                                   const std::string& name);

std::vector<uint8_t> EncodeRawPalette(const Palette6& palette);
std::string EncodeGimpPalette(const Palette6& palette, const std::string& name);
std::string EncodeJascPalette(const Palette6& palette);

// The sheet: 16 rows of 16 swatches, each 16x16 pixels of its own index, entry 0 top left.
constexpr int SheetSwatchSide = 16;
constexpr int SheetSide = 16 * SheetSwatchSide;
std::vector<uint8_t> PaletteSheetPixels();

// The names --format takes, as a message lists them.
extern const char PaletteFormatNameList[];
// "raw", "gpl", "jasc", "png", "hex", "paintnet", "ase", "aco" or "riff"; false for any
// other name.
bool PaletteFormatFromName(const std::string& name, PaletteFormat& format);
// By the ending, in any case: .gpl GIMP, .png the sheet, .hex, .txt Paint.NET, .ase, .aco;
// any other (.pal among them: raw, JASC-PAL and RIFF files all end so) raw.
PaletteFormat PaletteFormatFromEnding(const std::string& path);
