#pragma once
// Palettes in every format the converter reads and writes: the editor's raw 768-byte
// files, GIMP palettes, JASC-PAL and Microsoft RIFF palettes, .hex lists, Paint.NET
// palettes, Adobe Swatch Exchange and Photoshop swatch files, 8-bit colour tables and PNG
// palette images (read only) and a PNG sheet of the 256 swatches (written only). In memory a
// palette is as the editor keeps it: red, green, blue of entries 0-255, 6-bit components.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Palette6 = std::array<uint8_t, 768>;

// Sheet is a PNG: the swatch sheet when written, a palette image when read. ColourTable
// (256 colours of 8-bit components, as Adobe's .act) is read only; Unknown is what
// DetectPaletteFormat gives a file of no format read here.
enum class PaletteFormat {
    Raw,
    Gimp,
    Jasc,
    Sheet,
    Hex,
    PaintNet,
    Ase,
    Aco,
    Riff,
    ColourTable,
    Unknown
};

// 6-bit to 8-bit spreads the top bits into the bottom ones, so 63 becomes 255; 8-bit to
// 6-bit keeps the top six bits. Narrowing a widened component gives it back.
uint8_t WidenComponent(uint8_t sixBit);
uint8_t NarrowComponent(uint8_t eightBit);

// By content, never by the file's name: a signature (PNG, RIFF, ASEF), a first line
// ("GIMP Palette", "JASC-PAL", a Paint.NET comment or colour, a hex colour or comment), the
// header of a Photoshop swatch file, or else the size: 768 bytes of 0-63 raw, 768 others or
// 772 ending in a colour count and transparent index a colour table. A raw palette is
// taken for a format without a signature only when it reads whole as one.
PaletteFormat DetectPaletteFormat(const std::vector<uint8_t>& bytes);

// What a palette file holds: its first 256 colours as the palette's entries, the rest
// black, and how many colours it holds in all.
struct PaletteRead {
    Palette6 palette{};
    int colours = 0;
};

// Decodes any readable format. Refuses a file of no format read here (the message names
// them), one that breaks its format's rules (saying what is wrong and where), and one of
// more than 256 colours unless takeFirst256. Errors are one line.
bool DecodePalette(const std::vector<uint8_t>& bytes, bool takeFirst256, PaletteRead& read,
                   std::string& error);
// The same, refusing more than 256 colours.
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
