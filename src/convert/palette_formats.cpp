#include "convert/palette_formats.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "convert/palette_codecs.h"

namespace {

struct FormatName {
    std::string_view name;
    PaletteFormat format;
};

constexpr FormatName formatNames[] = {
    {"raw", PaletteFormat::Raw},   {"gpl", PaletteFormat::Gimp},
    {"jasc", PaletteFormat::Jasc}, {"png", PaletteFormat::Sheet},
    {"hex", PaletteFormat::Hex},   {"paintnet", PaletteFormat::PaintNet},
    {"ase", PaletteFormat::Ase},   {"aco", PaletteFormat::Aco},
    {"riff", PaletteFormat::Riff},
};

// .pal is not here: raw, JASC-PAL and RIFF palettes all end so, and it means raw.
constexpr FormatName formatEndings[] = {
    {".gpl", PaletteFormat::Gimp},     {".png", PaletteFormat::Sheet}, {".hex", PaletteFormat::Hex},
    {".txt", PaletteFormat::PaintNet}, {".ase", PaletteFormat::Ase},   {".aco", PaletteFormat::Aco},
};

std::string LowerCase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<uint8_t> TextBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The size of the palette files the editor writes.
constexpr size_t editorPaletteSize = 768;

// The formats without a signature are told by a look a raw palette could have, however
// seldom: a file of the editor's size is taken for one only when it reads whole as one.
bool LooksLike(bool (*looks)(const std::vector<uint8_t>&),
               bool (*decode)(const std::vector<uint8_t>&, Palette6&, std::string&),
               const std::vector<uint8_t>& bytes) {
    if (!looks(bytes))
        return false;
    if (bytes.size() != editorPaletteSize)
        return true;
    Palette6 palette{};
    std::string error;
    return decode(bytes, palette, error);
}

} // namespace

const char PaletteFormatNameList[] = "raw, gpl, jasc, png, hex, paintnet, ase, aco or riff";

uint8_t WidenComponent(uint8_t sixBit) {
    const uint8_t v = sixBit & 63;
    return uint8_t((v << 2) | (v >> 4));
}

uint8_t NarrowComponent(uint8_t eightBit) {
    return uint8_t(eightBit >> 2);
}

void SetEntryFrom8Bit(Palette6& palette, int entry, int red, int green, int blue) {
    palette[size_t(3 * entry)] = NarrowComponent(uint8_t(red));
    palette[size_t(3 * entry + 1)] = NarrowComponent(uint8_t(green));
    palette[size_t(3 * entry + 2)] = NarrowComponent(uint8_t(blue));
}

uint8_t EntryComponent8Bit(const Palette6& palette, int entry, int component) {
    return WidenComponent(palette[size_t(3 * entry + component)]);
}

bool DecodeRawPalette(const std::vector<uint8_t>& bytes, Palette6& palette) {
    for (size_t i = 0; i < palette.size() && i < bytes.size(); ++i)
        palette[i] = bytes[i] & 63;
    return true;
}

PaletteFormat DetectPaletteFormat(const std::vector<uint8_t>& bytes) {
    // The signatures first: none can start a raw palette the editor writes, whose bytes
    // are all 63 or less. The Photoshop header is looked for last, since it is no more
    // than small numbers.
    if (IsPngFile(bytes))
        return PaletteFormat::Sheet;
    if (IsRiffPalette(bytes))
        return PaletteFormat::Riff;
    if (IsAsePalette(bytes))
        return PaletteFormat::Ase;
    if (IsGimpPalette(bytes))
        return PaletteFormat::Gimp;
    if (IsJascPalette(bytes))
        return PaletteFormat::Jasc;
    if (LooksLike(IsPaintNetPalette, DecodePaintNetPalette, bytes))
        return PaletteFormat::PaintNet;
    if (LooksLike(IsHexPalette, DecodeHexPalette, bytes))
        return PaletteFormat::Hex;
    if (LooksLike(IsAcoPalette, DecodeAcoPalette, bytes))
        return PaletteFormat::Aco;
    return PaletteFormat::Raw;
}

bool DecodePalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error) {
    palette.fill(0);
    switch (DetectPaletteFormat(bytes)) {
    case PaletteFormat::Raw:
        return DecodeRawPalette(bytes, palette);
    case PaletteFormat::Gimp:
        return DecodeGimpPalette(bytes, palette, error);
    case PaletteFormat::Jasc:
        return DecodeJascPalette(bytes, palette, error);
    case PaletteFormat::Sheet:
        return DecodePaletteImage(bytes, palette, error);
    case PaletteFormat::Hex:
        return DecodeHexPalette(bytes, palette, error);
    case PaletteFormat::PaintNet:
        return DecodePaintNetPalette(bytes, palette, error);
    case PaletteFormat::Ase:
        return DecodeAsePalette(bytes, palette, error);
    case PaletteFormat::Aco:
        return DecodeAcoPalette(bytes, palette, error);
    case PaletteFormat::Riff:
        return DecodeRiffPalette(bytes, palette, error);
    }
    return false;
}

std::vector<uint8_t> EncodeRawPalette(const Palette6& palette) {
    return std::vector<uint8_t>(palette.begin(), palette.end());
}

std::vector<uint8_t> EncodePalette(PaletteFormat format, const Palette6& palette,
                                   const std::string& name) {
    switch (format) {
    case PaletteFormat::Raw:
    case PaletteFormat::Sheet:
        break;
    case PaletteFormat::Gimp:
        return TextBytes(EncodeGimpPalette(palette, name));
    case PaletteFormat::Jasc:
        return TextBytes(EncodeJascPalette(palette));
    case PaletteFormat::Hex:
        return TextBytes(EncodeHexPalette(palette));
    case PaletteFormat::PaintNet:
        return TextBytes(EncodePaintNetPalette(palette));
    case PaletteFormat::Ase:
        return EncodeAsePalette(palette);
    case PaletteFormat::Aco:
        return EncodeAcoPalette(palette);
    case PaletteFormat::Riff:
        return EncodeRiffPalette(palette);
    }
    return EncodeRawPalette(palette);
}

bool PaletteFormatFromName(const std::string& name, PaletteFormat& format) {
    for (const FormatName& entry : formatNames)
        if (entry.name == name) {
            format = entry.format;
            return true;
        }
    return false;
}

PaletteFormat PaletteFormatFromEnding(const std::string& path) {
    const std::string lower = LowerCase(path);
    for (const FormatName& entry : formatEndings)
        if (EndsWith(lower, entry.name))
            return entry.format;
    return PaletteFormat::Raw;
}
