// .hex palettes, as palette sites offer them: one RRGGBB a line, with "#" comment lines
// from some.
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

// A "#" and what is no colour, nor six characters that would be one but for a typing
// slip, nor all hex digits (a colour of the wrong length): "# Name", "#Colours: 16".
bool IsComment(std::string_view line) {
    if (!StartsWith(line, "#"))
        return false;
    const std::string_view word = line.substr(1, line.find_first_of(" \t") - 1);
    uint32_t value = 0;
    return word.empty() || (word.size() != 6 && !ParseHexDigits(word, value));
}

} // namespace

// Text whose first line, after any comments, is a colour.
bool IsHexPalette(const std::vector<uint8_t>& bytes) {
    return LooksLikeText(bytes) &&
           IsHexDigits(ColourDigits(FirstFilledLine(SplitLines(bytes), IsComment)), 6);
}

bool DecodeHexPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                      std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || IsComment(line))
            continue;
        const std::string_view digits = ColourDigits(line);
        uint32_t rgb = 0;
        if (digits.size() != 6 || !ParseHexDigits(digits, rgb)) {
            error = LineError(i, "expected RRGGBB, six hex digits (a # or 0x before them allowed)");
            return false;
        }
        colours.Add8Bit(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
    }
    if (colours.Count() == 0) {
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
