// Microsoft's RIFF palettes: "RIFF", the size of what follows, "PAL ", then chunks, one of
// them "data" holding a LOGPALETTE (version 0x0300, a count, and red, green, blue, flags
// per entry). Numbers little end first.
#include <algorithm>

#include "convert/palette_bytes.h"
#include "convert/palette_codecs.h"

namespace {

constexpr uint16_t logPaletteVersion = 0x0300;
constexpr size_t riffHeaderSize = 12;

} // namespace

// Any RIFF file, so that one cut short, or of another form, is refused saying so.
bool IsRiffPalette(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 4 && std::string(bytes.begin(), bytes.begin() + 4) == "RIFF";
}

bool DecodeRiffPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                       std::string& error) {
    ByteReader reader(bytes);
    if (!reader.Has(riffHeaderSize)) {
        error = "the file ends inside its 12-byte RIFF header";
        return false;
    }
    if (reader.Chars(4) != "RIFF") {
        error = "not a RIFF file";
        return false;
    }
    const uint32_t riffSize = reader.Little32();
    const std::string form = reader.Chars(4);
    if (form != "PAL ") {
        error = "a RIFF file of the form \"" + PrintableCode(form) + "\", not a palette (\"PAL \")";
        return false;
    }
    if (riffSize < 4 || riffSize - 4 > reader.Left()) {
        error = "the RIFF header gives " + std::to_string(riffSize) + " bytes, the file holds " +
                std::to_string(bytes.size() - 8);
        return false;
    }
    // Anything past the RIFF form is not part of it.
    size_t left = riffSize - 4;
    while (left > 0) {
        if (left < 8) {
            error = "a chunk header is cut short at byte " + std::to_string(reader.Offset());
            return false;
        }
        const std::string id = reader.Chars(4);
        const uint32_t size = reader.Little32();
        left -= 8;
        if (size > left) {
            error = "the \"" + PrintableCode(id) + "\" chunk gives " + std::to_string(size) +
                    " bytes, the file holds " + std::to_string(left) + " more";
            return false;
        }
        if (id != "data") {
            const size_t padded = std::min(size_t(size) + (size & 1), left);
            reader.Skip(padded);
            left -= padded;
            continue;
        }
        if (size < 4) {
            error = "the \"data\" chunk is too short for its version and count";
            return false;
        }
        const uint16_t version = reader.Little16();
        const uint16_t count = reader.Little16();
        if (version != logPaletteVersion) {
            error = "palette version " + std::to_string(version) + ", expected 768 (0x0300)";
            return false;
        }
        if (count == 0) {
            error = "the \"data\" chunk holds no colours";
            return false;
        }
        if ((size - 4) / 4 < count) {
            error = "the \"data\" chunk holds " + std::to_string((size - 4) / 4) + " of its " +
                    std::to_string(count) + " colours";
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const std::string entry = reader.Chars(4);
            colours.Add8Bit(uint8_t(entry[0]), uint8_t(entry[1]), uint8_t(entry[2]));
        }
        return true;
    }
    error = "the RIFF palette holds no \"data\" chunk";
    return false;
}

std::vector<uint8_t> EncodeRiffPalette(const Palette6& palette) {
    constexpr uint32_t dataSize = 4 + 4 * PaletteEntryCount;
    std::vector<uint8_t> out;
    PutChars(out, "RIFF");
    PutLittle32(out, 4 + 8 + dataSize);
    PutChars(out, "PAL data");
    PutLittle32(out, dataSize);
    PutLittle16(out, logPaletteVersion);
    PutLittle16(out, PaletteEntryCount);
    for (int i = 0; i < PaletteEntryCount; ++i) {
        for (int c = 0; c < 3; ++c)
            out.push_back(EntryComponent8Bit(palette, i, c));
        out.push_back(0);
    }
    return out;
}
