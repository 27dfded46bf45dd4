#pragma once
// The reader and writer of each palette format (each in a source file of its own, named
// for the format), what tells their files apart, and what they share.
#include <string>
#include <vector>

#include "convert/palette_formats.h"

constexpr int PaletteEntryCount = 256;

// The colours a reader finds, in the file's order: the first 256 are the palette's
// entries, the rest black; every one is counted, so that a longer palette is refused saying
// how long, or cut to its first 256.
class PaletteColours {
  public:
    // From 8-bit components, each narrowed to 6 bits.
    void Add8Bit(int red, int green, int blue);
    void Add6Bit(uint8_t red, uint8_t green, uint8_t blue);
    int Count() const { return count; }
    const Palette6& Entries() const { return entries; }

  private:
    Palette6 entries{};
    int count = 0;
};

// Component 0-2 of entry, widened to 8 bits.
uint8_t EntryComponent8Bit(const Palette6& palette, int entry, int component);

using PaletteDecoder = bool (*)(const std::vector<uint8_t>&, PaletteColours&, std::string&);

// Exactly 768 bytes, red, green, blue 0-63 for entries 0-255: the editor's own files.
bool IsRawPalette(const std::vector<uint8_t>& bytes);
bool DecodeRawPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                      std::string& error);

// 256 colours of 8-bit components (Adobe's .act, 8-bit raw .pal files): 768 bytes, or 772
// ending in a big-endian colour count (1-256) and transparent index (0-255, or 0xFFFF for
// none), read as that many colours.
bool IsColourTable(const std::vector<uint8_t>& bytes);
bool DecodeColourTable(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                       std::string& error);

// GIMP palettes, with Channels: RGB or RGBA (the alpha column read and dropped).
bool IsGimpPalette(const std::vector<uint8_t>& bytes);
bool DecodeGimpPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                       std::string& error);

bool IsJascPalette(const std::vector<uint8_t>& bytes);
bool DecodeJascPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                       std::string& error);

// One RRGGBB a line, "#" or "0x" before it accepted, "#" comment lines passed over; written
// lowercase without a prefix.
bool IsHexPalette(const std::vector<uint8_t>& bytes);
bool DecodeHexPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                      std::string& error);
std::string EncodeHexPalette(const Palette6& palette);

// ";" comment lines and one AARRGGBB a line, the alpha dropped.
bool IsPaintNetPalette(const std::vector<uint8_t>& bytes);
bool DecodePaintNetPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                           std::string& error);
std::string EncodePaintNetPalette(const Palette6& palette);

// Adobe Swatch Exchange 1.0: colour blocks, groups flattened; RGB, CMYK, LAB and grey.
bool IsAsePalette(const std::vector<uint8_t>& bytes);
bool DecodeAsePalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                      std::string& error);
std::vector<uint8_t> EncodeAsePalette(const Palette6& palette);

// Photoshop swatches, version 1 alone, version 1 then 2 (as Photoshop writes them), or 2,
// and after them any 8BIM blocks of recent versions.
bool IsAcoPalette(const std::vector<uint8_t>& bytes);
bool DecodeAcoPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                      std::string& error);
std::vector<uint8_t> EncodeAcoPalette(const Palette6& palette);

// Microsoft's RIFF palette: "RIFF", "PAL ", and a "data" chunk holding a LOGPALETTE.
bool IsRiffPalette(const std::vector<uint8_t>& bytes);
bool DecodeRiffPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                       std::string& error);
std::vector<uint8_t> EncodeRiffPalette(const Palette6& palette);

// A PNG palette image: a 1xN or Nx1 strip, or a grid of equal square swatches.
bool IsPngFile(const std::vector<uint8_t>& bytes);
bool DecodePaletteImage(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                        std::string& error);
