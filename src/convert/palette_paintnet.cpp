// Paint.NET palettes: ";" comment lines and one AARRGGBB a line, in hex digits.
#include <cstdio>

#include "convert/palette_codecs.h"
#include "convert/palette_text.h"

bool IsPaintNetPalette(const std::vector<uint8_t>& bytes) {
    if (!LooksLikeText(bytes))
        return false;
    const std::string_view first = FirstFilledLine(SplitLines(bytes));
    return StartsWith(first, ";") || IsHexDigits(first, 8);
}

bool DecodePaintNetPalette(const std::vector<uint8_t>& bytes, Palette6& palette,
                           std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    int colours = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || line.front() == ';')
            continue;
        // Some writers leave out the alpha; it is dropped in any case.
        uint32_t argb = 0;
        if ((line.size() != 8 && line.size() != 6) || !ParseHexDigits(line, argb)) {
            error = LineError(i, "expected AARRGGBB, eight hex digits");
            return false;
        }
        if (colours == PaletteEntryCount) {
            error = LineError(i, "more than 256 colours");
            return false;
        }
        SetEntryFrom8Bit(palette, colours++, int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF),
                         int(argb & 0xFF));
    }
    if (colours == 0) {
        error = "the Paint.NET palette holds no colours";
        return false;
    }
    return true;
}

std::string EncodePaintNetPalette(const Palette6& palette) {
    std::string text = ";paint.net Palette File\r\n"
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
