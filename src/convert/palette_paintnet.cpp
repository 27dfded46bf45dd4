// Paint.NET palettes: ";" comment lines and one AARRGGBB a line, in hex digits.
#include <cstdio>
#include <string_view>

#include "convert/palette_codecs.h"
#include "convert/palette_text.h"

namespace {

constexpr std::string_view paintNetHeader = ";paint.net Palette File";

bool IsComment(std::string_view line) {
    return StartsWith(line, ";");
}

} // namespace

// Text that starts with Paint.NET's own header, or whose first line past any ";" comments
// is a colour: eight hex digits, or after a comment any hex digits (a colour or a damaged
// one).
bool IsPaintNetPalette(const std::vector<uint8_t>& bytes) {
    if (!LooksLikeText(bytes))
        return false;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    const std::string_view first = FirstFilledLine(lines);
    const std::string_view colour = FirstFilledLine(lines, IsComment);
    uint32_t value = 0;
    return SameInAnyCase(first.substr(0, paintNetHeader.size()), paintNetHeader) ||
           IsHexDigits(colour, 8) || (IsComment(first) && ParseHexDigits(colour, value));
}

bool DecodePaintNetPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                           std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || IsComment(line))
            continue;
        // Some writers leave out the alpha; it is dropped in any case.
        uint32_t argb = 0;
        if ((line.size() != 8 && line.size() != 6) || !ParseHexDigits(line, argb)) {
            error = LineError(i, "expected AARRGGBB, eight hex digits");
            return false;
        }
        colours.Add8Bit(int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF));
    }
    if (colours.Count() == 0) {
        error = "the Paint.NET palette holds no colours";
        return false;
    }
    return true;
}

std::string EncodePaintNetPalette(const Palette6& palette) {
    std::string text = std::string(paintNetHeader) +
                       "\r\n"
                       ";The 256 entries of a Tesselcraft palette, entry 0 first, as AARRGGBB.\r\n"
                       ";Paint.NET itself shows only the first 96 of them.\r\n";
    char row[16];
    for (int i = 0; i < PaletteEntryCount; ++i) {
        std::snprintf(row, sizeof row, "FF%02X%02X%02X\r\n", EntryComponent8Bit(palette, i, 0),
                      EntryComponent8Bit(palette, i, 1), EntryComponent8Bit(palette, i, 2));
        text += row;
    }
    return text;
}
