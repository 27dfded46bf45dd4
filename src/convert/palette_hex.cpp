// .hex palettes, as palette sites offer them: one RRGGBB a line.
#include <cstdio>

#include "convert/palette_codecs.h"
#include "convert/palette_text.h"

namespace {

// The colour digits of a line, without a "#" or "0x" before them.
std::string_view ColourDigits(std::string_view line) {
    if (StartsWith(line, "#"))
        return line.substr(1);
    if (StartsWith(line, "0x") || StartsWith(line, "0X"))
        return line.substr(2);
    return line;
}

} // namespace

bool IsHexPalette(const std::vector<uint8_t>& bytes) {
    return LooksLikeText(bytes) && IsHexDigits(ColourDigits(FirstFilledLine(SplitLines(bytes))), 6);
}

bool DecodeHexPalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    int colours = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty())
            continue;
        const std::string_view digits = ColourDigits(line);
        uint32_t rgb = 0;
        if (digits.size() != 6 || !ParseHexDigits(digits, rgb)) {
            error = LineError(i, "expected RRGGBB, six hex digits (a # or 0x before them allowed)");
            return false;
        }
        if (colours == PaletteEntryCount) {
            error = LineError(i, "more than 256 colours");
            return false;
        }
        SetEntryFrom8Bit(palette, colours++, int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
    }
    if (colours == 0) {
        error = "the .hex palette holds no colours";
        return false;
    }
    return true;
}

std::string EncodeHexPalette(const Palette6& palette) {
    std::string text;
    char row[16];
    for (int i = 0; i < PaletteEntryCount; ++i) {
        std::snprintf(row, sizeof row, "%02x%02x%02x\n", EntryComponent8Bit(palette, i, 0),
                      EntryComponent8Bit(palette, i, 1), EntryComponent8Bit(palette, i, 2));
        text += row;
    }
    return text;
}
