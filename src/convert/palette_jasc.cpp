// JASC-PAL files (Paint Shop Pro and many others): "JASC-PAL", "0100", the number of
// colours, then one "R G B" row each, with CR LF line ends.
#include "convert/palette_codecs.h"
#include "convert/palette_text.h"

namespace {

constexpr std::string_view jascHeader = "JASC-PAL";
// The count is a number of a line; no program writes more than a 16-bit one.
constexpr int mostColours = 65535;

} // namespace

bool IsJascPalette(const std::vector<uint8_t>& bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    return !lines.empty() && SameInAnyCase(Trim(lines[0]), jascHeader);
}

bool DecodeJascPalette(const std::vector<uint8_t>& bytes, PaletteColours& colours,
                       std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (lines.size() < 2 || Trim(lines[1]) != "0100") {
        error = LineError(1, "expected the version \"0100\"");
        return false;
    }
    std::string_view countText = lines.size() > 2 ? lines[2] : std::string_view();
    int count = 0;
    if (!TakeNumber(countText, mostColours, count) || !Trim(countText).empty() || count == 0) {
        error = LineError(2, "expected the number of colours, 1 to 65535");
        return false;
    }
    for (int entry = 0; entry < count; ++entry) {
        const size_t i = 3 + size_t(entry);
        if (i >= lines.size()) {
            error = "the file ends after " + std::to_string(entry) + " of its " +
                    std::to_string(count) + " colours";
            return false;
        }
        std::string_view line = lines[i];
        int red = 0, green = 0, blue = 0;
        if (!TakeNumber(line, 255, red) || !TakeNumber(line, 255, green) ||
            !TakeNumber(line, 255, blue) || !Trim(line).empty()) {
            error = LineError(i, "expected \"R G B\", each 0-255");
            return false;
        }
        colours.Add8Bit(red, green, blue);
    }
    for (size_t i = 3 + size_t(count); i < lines.size(); ++i)
        if (!Trim(lines[i]).empty()) {
            error = LineError(i, "more colours than the " + std::to_string(count) + " announced");
            return false;
        }
    return true;
}

std::string EncodeJascPalette(const Palette6& palette) {
    std::string text = std::string(jascHeader) + "\r\n0100\r\n256\r\n";
    for (int i = 0; i < PaletteEntryCount; ++i)
        text += std::to_string(EntryComponent8Bit(palette, i, 0)) + " " +
                std::to_string(EntryComponent8Bit(palette, i, 1)) + " " +
                std::to_string(EntryComponent8Bit(palette, i, 2)) + "\r\n";
    return text;
}
