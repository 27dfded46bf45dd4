// Adobe Swatch Exchange files: "ASEF", version 1.0, a block count, then blocks of a type
// and a length; colour blocks hold a UTF-16 name, a colour model and 32-bit floats, all
// numbers big end first.
#include <cmath>

#include "convert/colour_spaces.h"
#include "convert/palette_bytes.h"
#include "convert/palette_codecs.h"

namespace {

constexpr uint16_t colourBlock = 0x0001;
constexpr uint16_t normalColour = 2;

std::string BlockError(uint32_t block, const std::string& what) {
    return "block " + std::to_string(block + 1) + ": " + what;
}

// One colour block's data, which is the whole of reader, as 8-bit RGB.
bool DecodeColourBlock(ByteReader& reader, uint32_t block, Rgb8Colour& colour, std::string& error) {
    if (!reader.Has(2)) {
        error = BlockError(block, "too short for a colour");
        return false;
    }
    const size_t nameUnits = reader.Big16();
    if (!reader.Has(2 * nameUnits + 4)) {
        error = BlockError(block, "its name of " + std::to_string(nameUnits) +
                                      " characters runs past the end of the block");
        return false;
    }
    reader.Skip(2 * nameUnits);
    const std::string model = reader.Chars(4);
    size_t count = 0;
    if (model == "RGB " || model == "LAB ")
        count = 3;
    else if (model == "CMYK")
        count = 4;
    else if (model == "Gray")
        count = 1;
    else {
        error = BlockError(block, "colour model \"" + PrintableCode(model) +
                                      "\" is none of RGB, CMYK, LAB and Gray");
        return false;
    }
    if (!reader.Has(4 * count)) {
        error = BlockError(block, "the block ends inside its colour values");
        return false;
    }
    double v[4] = {};
    for (size_t i = 0; i < count; ++i) {
        v[i] = reader.BigFloat();
        if (!std::isfinite(v[i])) {
            error = BlockError(block, "a colour value is not a number");
            return false;
        }
    }
    if (model == "RGB ")
        colour = RgbFromFractions(v[0], v[1], v[2]);
    else if (model == "CMYK")
        colour = RgbFromCmyk(v[0], v[1], v[2], v[3]);
    else if (model == "LAB ")
        colour = RgbFromLab(100 * v[0], v[1], v[2]);
    else
        colour = RgbFromFractions(v[0], v[0], v[0]);
    return true;
}

} // namespace

bool IsAsePalette(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 4 && std::string(bytes.begin(), bytes.begin() + 4) == "ASEF";
}

bool DecodeAsePalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                      std::string& error) {
    ByteReader reader(bytes);
    if (!reader.Has(12)) {
        error = "the file ends inside its 12-byte header";
        return false;
    }
    if (reader.Chars(4) != "ASEF") {
        error = "not a swatch exchange file: it does not start with ASEF";
        return false;
    }
    const uint16_t major = reader.Big16();
    const uint16_t minor = reader.Big16();
    if (major != 1 || minor != 0) {
        error =
            "version " + std::to_string(major) + "." + std::to_string(minor) + ", only 1.0 is read";
        return false;
    }
    const uint32_t blocks = reader.Big32();
    for (uint32_t block = 0; block < blocks; ++block) {
        if (!reader.Has(6)) {
            error = "the file ends after " + std::to_string(block) + " of its " +
                    std::to_string(blocks) + " blocks";
            return false;
        }
        const uint16_t type = reader.Big16();
        const uint32_t length = reader.Big32();
        if (length > reader.Left()) {
            error = BlockError(block, "its length of " + std::to_string(length) +
                                          " bytes runs past the end of the file");
            return false;
        }
        if (type == colourBlock) {
            const std::vector<uint8_t> data(bytes.begin() + std::ptrdiff_t(reader.Offset()),
                                            bytes.begin() +
                                                std::ptrdiff_t(reader.Offset() + length));
            ByteReader blockReader(data);
            Rgb8Colour colour;
            if (!DecodeColourBlock(blockReader, block, colour, error))
                return false;
            colours.Add8Bit(colour.red, colour.green, colour.blue);
        }
        // Groups (blocks C001 and C002 around their colours) only gather colours under a
        // name: their blocks are passed over, and so are blocks of kinds unknown here.
        reader.Skip(length);
    }
    if (reader.Left() != 0) {
        error = std::to_string(reader.Left()) + " bytes after its " + std::to_string(blocks) +
                " blocks";
        return false;
    }
    if (colours.Count() == 0) {
        error = "the swatch file holds no colours";
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodeAsePalette(const Palette6& palette) {
    std::vector<uint8_t> out;
    PutChars(out, "ASEF");
    PutBig16(out, 1);
    PutBig16(out, 0);
    PutBig32(out, PaletteEntryCount);
    for (int i = 0; i < PaletteEntryCount; ++i) {
        const std::string name = "Index " + std::to_string(i);
        PutBig16(out, colourBlock);
        PutBig32(out, uint32_t(2 + 2 * (name.size() + 1) + 4 + 3 * 4 + 2));
        PutBig16(out, uint32_t(name.size() + 1));
        PutUtf16Name(out, name);
        PutChars(out, "RGB ");
        for (int c = 0; c < 3; ++c)
            PutBigFloat(out, float(EntryComponent8Bit(palette, i, c)) / 255.0f);
        PutBig16(out, normalColour);
    }
    return out;
}
