// GIMP palettes: "GIMP Palette", then Name:, Columns: and (GIMP 3) Channels: lines, and one
// "R G B name" row per colour, "R G B A name" under Channels: RGBA.
#include <cstdio>

#include "convert/header_text.h"
#include "convert/palette_codecs.h"
#include "convert/palette_text.h"

namespace {

constexpr std::string_view gimpHeader = "GIMP Palette";

} // namespace

// The header in any case: some programs write "GIMP palette".
bool IsGimpPalette(const std::vector<uint8_t>& bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    return !lines.empty() && SameInAnyCase(Trim(lines[0]), gimpHeader);
}

bool DecodeGimpPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                       std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    bool alpha = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        if (line.empty() || line.front() == '#')
            continue;
        if (colours.Count() == 0 && StartsWith(line, "Name:"))
            continue;
        if (colours.Count() == 0 && StartsWith(line, "Columns:")) {
            std::string_view rest = line.substr(8);
            int columns = 0;
            if (!TakeNumber(rest, 256, columns) || !Trim(rest).empty()) {
                error = LineError(i, "\"Columns:\" takes a number from 0 to 256");
                return false;
            }
            continue;
        }
        if (colours.Count() == 0 && StartsWith(line, "Channels:")) {
            const std::string_view channels = Trim(line.substr(9));
            if (channels != "RGB" && channels != "RGBA") {
                error = LineError(i, "\"Channels:\" takes RGB or RGBA");
                return false;
            }
            alpha = channels == "RGBA";
            continue;
        }
        int red = 0, green = 0, blue = 0, opacity = 0;
        if (!TakeNumber(line, 255, red) || !TakeNumber(line, 255, green) ||
            !TakeNumber(line, 255, blue) || (alpha && !TakeNumber(line, 255, opacity))) {
            error = LineError(i, alpha ? "expected \"R G B A name\", each of R, G, B and A 0-255"
                                       : "expected \"R G B name\", each of R, G and B 0-255");
            return false;
        }
        colours.Add8Bit(red, green, blue);
    }
    if (colours.Count() == 0) {
        error = "the GIMP palette holds no colours";
        return false;
    }
    return true;
}

std::string EncodeGimpPalette(const Palette6& palette, const std::string& name) {
    std::string text =
        std::string(gimpHeader) + "\nName: " + NameForHeader(name) + "\nColumns: 16\n";
    text += "#\n# The 256 entries of a Tesselcraft palette, index 0 first.\n#\n";
    char row[64];
    for (int i = 0; i < PaletteEntryCount; ++i) {
        std::snprintf(row, sizeof row, "%3d %3d %3d\tIndex %d\n", EntryComponent8Bit(palette, i, 0),
                      EntryComponent8Bit(palette, i, 1), EntryComponent8Bit(palette, i, 2), i);
        text += row;
    }
    return text;
}
