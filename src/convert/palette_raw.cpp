// Palettes that are nothing but their colours, red, green, blue for entries 0-255: the
// editor's raw files of 6-bit components, and 8-bit colour tables (Adobe's .act, which may
// end in a colour count and a transparent index, and the 8-bit .pal files of other tools).
#include "convert/palette_codecs.h"

namespace {

constexpr size_t tableSize = 3 * PaletteEntryCount;
// Adobe's count and transparent index, big end first.
constexpr size_t actTrailerSize = 4;
constexpr unsigned noTransparentIndex = 0xFFFF;

unsigned Big16At(const std::vector<uint8_t>& bytes, size_t at) {
    return unsigned(bytes[at]) << 8 | bytes[at + 1];
}

bool HasActTrailer(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != tableSize + actTrailerSize)
        return false;
    const unsigned count = Big16At(bytes, tableSize);
    const unsigned transparent = Big16At(bytes, tableSize + 2);
    return count >= 1 && count <= PaletteEntryCount &&
           (transparent < PaletteEntryCount || transparent == noTransparentIndex);
}

} // namespace

bool IsRawPalette(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != tableSize)
        return false;
    for (const uint8_t byte : bytes)
        if (byte > 63)
            return false;
    return true;
}

bool DecodeRawPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                      std::string& error) {
    if (!IsRawPalette(bytes)) {
        error = "not a raw palette: 768 bytes, each 0-63";
        return false;
    }
    for (size_t i = 0; i < tableSize; i += 3)
        colours.Add6Bit(bytes[i], bytes[i + 1], bytes[i + 2]);
    return true;
}

bool IsColourTable(const std::vector<uint8_t>& bytes) {
    return bytes.size() == tableSize || HasActTrailer(bytes);
}

bool DecodeColourTable(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                       std::string& error) {
    if (!IsColourTable(bytes)) {
        error = "not a colour table: 768 bytes, or 772 ending in a colour count and a "
                "transparent index";
        return false;
    }
    const unsigned count = HasActTrailer(bytes) ? Big16At(bytes, tableSize) : PaletteEntryCount;
    for (size_t i = 0; i < 3 * size_t(count); i += 3)
        colours.Add8Bit(bytes[i], bytes[i + 1], bytes[i + 2]);
    return true;
}
