// Photoshop swatch files: a version (1 or 2) and a count, then per colour a colour space
// and four 16-bit values; version 2 adds a UTF-16 name. Photoshop writes a version 1 part
// followed by a version 2 part of the same colours, and recent versions further blocks
// after them, each starting "8BIM". Numbers big end first.
#include "convert/colour_spaces.h"
#include "convert/palette_bytes.h"
#include "convert/palette_codecs.h"

namespace {

enum AcoSpace : uint16_t { AcoRgb = 0, AcoHsb = 1, AcoCmyk = 2, AcoLab = 7, AcoGrey = 8 };
constexpr uint16_t lastKnownSpace = 10;
constexpr size_t colourBytes = 10;

std::string ColourError(size_t colour, const std::string& what) {
    return "colour " + std::to_string(colour + 1) + ": " + what;
}

bool ToRgb(uint16_t space, const uint16_t v[4], Rgb8Colour& colour) {
    constexpr double full = 65535;
    switch (space) {
    case AcoRgb:
        colour = RgbFromFractions(v[0] / full, v[1] / full, v[2] / full);
        return true;
    case AcoHsb:
        colour = RgbFromHsb(v[0] / full * 360, v[1] / full, v[2] / full);
        return true;
    case AcoCmyk: // 0 is full ink
        colour = RgbFromCmyk(1 - v[0] / full, 1 - v[1] / full, 1 - v[2] / full, 1 - v[3] / full);
        return true;
    case AcoLab:
        colour = RgbFromLab(v[0] / 100.0, int16_t(v[1]) / 100.0, int16_t(v[2]) / 100.0);
        return true;
    case AcoGrey: // the amount of black ink, 0-10000
        colour = RgbFromFractions(1 - v[0] / 10000.0, 1 - v[0] / 10000.0, 1 - v[0] / 10000.0);
        return true;
    default:
        return false;
    }
}

const char* SpaceName(uint16_t space) {
    switch (space) {
    case 3:
        return " (Pantone)";
    case 4:
        return " (Focoltone)";
    case 5:
        return " (Trumatch)";
    case 6:
        return " (Toyo)";
    case 10:
        return " (HKS)";
    default:
        return "";
    }
}

// What Photoshop writes after the colours: blocks of its own, passed over.
bool StartsPhotoshopBlocks(ByteReader& reader) {
    return reader.Has(4) && reader.Peek(4) == "8BIM";
}

// The colours of one part of the file, of the given version, into colours; the reader
// stands after the part's version and count.
bool DecodePart(ByteReader& reader, uint16_t version, uint16_t count, PaletteColours& colours,
                std::string& error) {
    for (size_t i = 0; i < count; ++i) {
        if (!reader.Has(colourBytes)) {
            error = "the file ends after " + std::to_string(i) + " of its " +
                    std::to_string(count) + " colours";
            return false;
        }
        const uint16_t space = reader.Big16();
        uint16_t v[4];
        for (uint16_t& value : v)
            value = reader.Big16();
        Rgb8Colour colour;
        if (!ToRgb(space, v, colour)) {
            error = ColourError(i, "colour space " + std::to_string(space) + SpaceName(space) +
                                       " has no RGB value");
            return false;
        }
        colours.Add8Bit(colour.red, colour.green, colour.blue);
        if (version == 2) {
            if (!reader.Has(4)) {
                error = ColourError(i, "the file ends before its name");
                return false;
            }
            const uint32_t nameUnits = reader.Big32();
            if (reader.Left() / 2 < nameUnits) {
                error = ColourError(i, "its name of " + std::to_string(nameUnits) +
                                           " characters runs past the end of the file");
                return false;
            }
            reader.Skip(2 * size_t(nameUnits));
        }
    }
    return true;
}

} // namespace

bool IsAcoPalette(const std::vector<uint8_t>& bytes) {
    // A version, a count and, when the file goes on, a known colour space: a loose look,
    // so that a damaged file, one of no colours or one cut short, is told apart and
    // refused.
    return bytes.size() >= 4 && bytes[0] == 0 && (bytes[1] == 1 || bytes[1] == 2) &&
           (bytes.size() < 6 || (bytes[4] == 0 && bytes[5] <= lastKnownSpace));
}

bool DecodeAcoPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                      std::string& error) {
    ByteReader reader(bytes);
    if (!reader.Has(4)) {
        error = "the file ends inside its 4-byte header";
        return false;
    }
    const uint16_t version = uint16_t(bytes[0] << 8 | bytes[1]);
    if (version != 1 && version != 2) {
        error = "version " + std::to_string(version) + ", only 1 and 2 are read";
        return false;
    }
    reader.Skip(2);
    const uint16_t count = reader.Big16();
    if (count == 0) {
        error = "the swatch file holds no colours";
        return false;
    }
    if (!DecodePart(reader, version, count, colours, error))
        return false;
    // The names of the version 2 part that follows are checked but not kept; its colours
    // are those of the version 1 part.
    if (version == 1 && reader.Left() > 0 && !StartsPhotoshopBlocks(reader)) {
        if (!reader.Has(4) || reader.Big16() != 2) {
            error = "after its " + std::to_string(count) +
                    " colours come other bytes than a version 2 part";
            return false;
        }
        const uint16_t secondCount = reader.Big16();
        if (secondCount != count) {
            error = "the version 2 part gives " + std::to_string(secondCount) +
                    " colours, the version 1 part " + std::to_string(count);
            return false;
        }
        PaletteColours named;
        if (!DecodePart(reader, 2, count, named, error)) {
            error = "version 2 part: " + error;
            return false;
        }
    }
    if (reader.Left() > 0 && !StartsPhotoshopBlocks(reader)) {
        error = std::to_string(reader.Left()) + " bytes after its " + std::to_string(count) +
                " colours";
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodeAcoPalette(const Palette6& palette) {
    std::vector<uint8_t> out;
    for (uint32_t version = 1; version <= 2; ++version) {
        PutBig16(out, version);
        PutBig16(out, PaletteEntryCount);
        for (int i = 0; i < PaletteEntryCount; ++i) {
            PutBig16(out, AcoRgb);
            for (int c = 0; c < 3; ++c)
                PutBig16(out, EntryComponent8Bit(palette, i, c) * 257u);
            PutBig16(out, 0);
            if (version == 2) {
                const std::string name = "Index " + std::to_string(i);
                PutBig32(out, uint32_t(name.size() + 1));
                PutUtf16Name(out, name);
            }
        }
    }
    return out;
}
