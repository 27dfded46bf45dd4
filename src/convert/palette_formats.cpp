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

// A format without a signature is told by a look that a raw palette could have, however
// seldom, and the binary swatch files by one an 8-bit colour table could have: such a file
// is taken for the format only when it reads whole as one.
bool TakenFor(bool (*looks)(const std::vector<uint8_t>&), PaletteDecoder decode,
              bool (*alsoIs)(const std::vector<uint8_t>&), const std::vector<uint8_t>& bytes) {
    if (!looks(bytes))
        return false;
    if (!alsoIs(bytes))
        return true;
    PaletteColours colours;
    std::string error;
    return decode(bytes, colours, error);
}

PaletteDecoder DecoderOf(PaletteFormat format) {
    switch (format) {
    case PaletteFormat::Raw:
        return DecodeRawPalette;
    case PaletteFormat::Gimp:
        return DecodeGimpPalette;
    case PaletteFormat::Jasc:
        return DecodeJascPalette;
    case PaletteFormat::Sheet:
        return DecodePaletteImage;
    case PaletteFormat::Hex:
        return DecodeHexPalette;
    case PaletteFormat::PaintNet:
        return DecodePaintNetPalette;
    case PaletteFormat::Ase:
        return DecodeAsePalette;
    case PaletteFormat::Aco:
        return DecodeAcoPalette;
    case PaletteFormat::Riff:
        return DecodeRiffPalette;
    case PaletteFormat::ColourTable:
        return DecodeColourTable;
    case PaletteFormat::Unknown:
        break;
    }
    return nullptr;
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

void PaletteColours::Add8Bit(int red, int green, int blue) {
    Add6Bit(NarrowComponent(uint8_t(red)), NarrowComponent(uint8_t(green)),
            NarrowComponent(uint8_t(blue)));
}

void PaletteColours::Add6Bit(uint8_t red, uint8_t green, uint8_t blue) {
    if (count < PaletteEntryCount) {
        entries[size_t(3 * count)] = red;
        entries[size_t(3 * count + 1)] = green;
        entries[size_t(3 * count + 2)] = blue;
    }
    ++count;
}

uint8_t EntryComponent8Bit(const Palette6& palette, int entry, int component) {
    return WidenComponent(palette[size_t(3 * entry + component)]);
}

PaletteFormat DetectPaletteFormat(const std::vector<uint8_t>& bytes) {
    // The signatures first: none can start a raw palette, whose bytes are all 63 or less.
    // The Photoshop header is looked for last, since it is no more than small numbers.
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
    if (TakenFor(IsPaintNetPalette, DecodePaintNetPalette, IsRawPalette, bytes))
        return PaletteFormat::PaintNet;
    if (TakenFor(IsHexPalette, DecodeHexPalette, IsRawPalette, bytes))
        return PaletteFormat::Hex;
    if (TakenFor(IsAcoPalette, DecodeAcoPalette, IsColourTable, bytes))
        return PaletteFormat::Aco;
    if (IsRawPalette(bytes))
        return PaletteFormat::Raw;
    if (IsColourTable(bytes))
        return PaletteFormat::ColourTable;
    return PaletteFormat::Unknown;
}

bool DecodePalette(const std::vector<uint8_t>& bytes, bool takeFirst256, PaletteRead& read,
                   std::string& error) {
    const PaletteDecoder decode = DecoderOf(DetectPaletteFormat(bytes));
    if (!decode) {
        error = std::to_string(bytes.size()) +
                " bytes in none of the palette formats read: raw (768 bytes of 0-63), 8-bit "
                "colour table (768 bytes, or 772 as .act), GIMP, JASC-PAL, RIFF, .hex, "
                "Paint.NET, .ase, .aco, PNG";
        return false;
    }
    PaletteColours colours;
    if (!decode(bytes, colours, error))
        return false;
    if (colours.Count() > PaletteEntryCount && !takeFirst256) {
        error = std::to_string(colours.Count()) +
                " colours, more than the 256 of a palette; --first-256 takes the first 256";
        return false;
    }
    read.palette = colours.Entries();
    read.colours = colours.Count();
    return true;
}

bool DecodePalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error) {
    PaletteRead read;
    if (!DecodePalette(bytes, false, read, error))
        return false;
    palette = read.palette;
    return true;
}

std::vector<uint8_t> EncodeRawPalette(const Palette6& palette) {
    return std::vector<uint8_t>(palette.begin(), palette.end());
}

std::vector<uint8_t> EncodePalette(PaletteFormat format, const Palette6& palette,
                                   const std::string& name) {
    switch (format) {
    case PaletteFormat::Raw:
    case PaletteFormat::Sheet:
    case PaletteFormat::ColourTable:
    case PaletteFormat::Unknown:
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
