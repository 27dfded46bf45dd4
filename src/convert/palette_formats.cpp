#include "convert/palette_formats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view gimpHeader = "GIMP Palette";
constexpr std::string_view jascHeader = "JASC-PAL";
constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// The text split into lines, without line ends (LF or CR LF) and without a leading
// byte-order mark.
std::vector<std::string_view> SplitLines(const std::vector<uint8_t>& bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(0, utf8Mark.size()) == utf8Mark)
        text.remove_prefix(utf8Mark.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Takes a whole number 0-max from the front of text, after any blanks.
bool TakeNumber(std::string_view& text, int max, int& value) {
    text = Trim(text);
    size_t digits = 0;
    value = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        value = value * 10 + (text[digits] - '0');
        if (value > max)
            return false;
        ++digits;
    }
    if (digits == 0 ||
        (digits < text.size() && !std::isspace(static_cast<unsigned char>(text[digits]))))
        return false;
    text.remove_prefix(digits);
    return true;
}

// Reads "R G B" at the front of a line into entry; the rest of the line is left in line.
bool TakeColour(std::string_view& line, Palette6& palette, int entry) {
    int red = 0, green = 0, blue = 0;
    if (!TakeNumber(line, 255, red) || !TakeNumber(line, 255, green) ||
        !TakeNumber(line, 255, blue))
        return false;
    palette[size_t(3 * entry)] = NarrowComponent(uint8_t(red));
    palette[size_t(3 * entry + 1)] = NarrowComponent(uint8_t(green));
    palette[size_t(3 * entry + 2)] = NarrowComponent(uint8_t(blue));
    return true;
}

std::string LineError(size_t lineIndex, const std::string& what) {
    return "line " + std::to_string(lineIndex + 1) + ": " + what;
}

bool DecodeGimpPalette(const std::vector<std::string_view>& lines, Palette6& palette,
                       std::string& error) {
    int colours = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        if (line.empty() || line.front() == '#')
            continue;
        if (colours == 0 && StartsWith(line, "Name:"))
            continue;
        if (colours == 0 && StartsWith(line, "Columns:")) {
            std::string_view rest = line.substr(8);
            int columns = 0;
            if (!TakeNumber(rest, 256, columns) || !Trim(rest).empty()) {
                error = LineError(i, "\"Columns:\" takes a number from 0 to 256");
                return false;
            }
            continue;
        }
        if (colours == 256) {
            error = LineError(i, "more than 256 colours");
            return false;
        }
        if (!TakeColour(line, palette, colours)) {
            error = LineError(i, "expected \"R G B name\", each of R, G and B 0-255");
            return false;
        }
        ++colours;
    }
    if (colours == 0) {
        error = "the GIMP palette holds no colours";
        return false;
    }
    return true;
}

bool DecodeJascPalette(const std::vector<std::string_view>& lines, Palette6& palette,
                       std::string& error) {
    if (lines.size() < 2 || Trim(lines[1]) != "0100") {
        error = LineError(1, "expected the version \"0100\"");
        return false;
    }
    std::string_view countText = lines.size() > 2 ? lines[2] : std::string_view();
    int count = 0;
    if (!TakeNumber(countText, 256, count) || !Trim(countText).empty() || count == 0) {
        error = LineError(2, "expected the number of colours, 1 to 256");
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
        if (!TakeColour(line, palette, entry) || !Trim(line).empty()) {
            error = LineError(i, "expected \"R G B\", each 0-255");
            return false;
        }
    }
    for (size_t i = 3 + size_t(count); i < lines.size(); ++i)
        if (!Trim(lines[i]).empty()) {
            error = LineError(i, "more colours than the " + std::to_string(count) + " announced");
            return false;
        }
    return true;
}

std::string LowerCase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

uint8_t WidenComponent(uint8_t sixBit) {
    const uint8_t v = sixBit & 63;
    return uint8_t((v << 2) | (v >> 4));
}

uint8_t NarrowComponent(uint8_t eightBit) {
    return uint8_t(eightBit >> 2);
}

PaletteFormat DetectPaletteFormat(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(pngSignature, pngSignature + 8, bytes.begin()))
        return PaletteFormat::Sheet;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    const std::string_view first = lines.empty() ? std::string_view() : Trim(lines[0]);
    if (first == gimpHeader)
        return PaletteFormat::Gimp;
    if (first == jascHeader)
        return PaletteFormat::Jasc;
    return PaletteFormat::Raw;
}

bool DecodePalette(const std::vector<uint8_t>& bytes, Palette6& palette, std::string& error) {
    palette.fill(0);
    switch (DetectPaletteFormat(bytes)) {
    case PaletteFormat::Raw:
        for (size_t i = 0; i < palette.size() && i < bytes.size(); ++i)
            palette[i] = bytes[i] & 63;
        return true;
    case PaletteFormat::Gimp:
        return DecodeGimpPalette(SplitLines(bytes), palette, error);
    case PaletteFormat::Jasc:
        return DecodeJascPalette(SplitLines(bytes), palette, error);
    case PaletteFormat::Sheet:
        break;
    }
    error = "a PNG is not read as a palette; give a raw, GIMP or JASC-PAL palette";
    return false;
}

std::vector<uint8_t> EncodeRawPalette(const Palette6& palette) {
    return std::vector<uint8_t>(palette.begin(), palette.end());
}

std::string EncodeGimpPalette(const Palette6& palette, const std::string& name) {
    std::string text = std::string(gimpHeader) + "\nName: " + name + "\nColumns: 16\n";
    text += "#\n# The 256 entries of a Tesselcraft palette, index 0 first.\n#\n";
    char row[64];
    for (int i = 0; i < 256; ++i) {
        std::snprintf(row, sizeof row, "%3d %3d %3d\tIndex %d\n",
                      WidenComponent(palette[size_t(3 * i)]),
                      WidenComponent(palette[size_t(3 * i + 1)]),
                      WidenComponent(palette[size_t(3 * i + 2)]), i);
        text += row;
    }
    return text;
}

std::string EncodeJascPalette(const Palette6& palette) {
    std::string text = std::string(jascHeader) + "\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i)
        text += std::to_string(WidenComponent(palette[size_t(3 * i)])) + " " +
                std::to_string(WidenComponent(palette[size_t(3 * i + 1)])) + " " +
                std::to_string(WidenComponent(palette[size_t(3 * i + 2)])) + "\r\n";
    return text;
}

std::vector<uint8_t> PaletteSheetPixels() {
    std::vector<uint8_t> pixels(size_t(SheetSide) * SheetSide);
    for (int y = 0; y < SheetSide; ++y)
        for (int x = 0; x < SheetSide; ++x)
            pixels[size_t(y * SheetSide + x)] =
                uint8_t(y / SheetSwatchSide * 16 + x / SheetSwatchSide);
    return pixels;
}

bool PaletteFormatFromName(const std::string& name, PaletteFormat& format) {
    if (name == "raw")
        format = PaletteFormat::Raw;
    else if (name == "gpl")
        format = PaletteFormat::Gimp;
    else if (name == "jasc")
        format = PaletteFormat::Jasc;
    else if (name == "png")
        format = PaletteFormat::Sheet;
    else
        return false;
    return true;
}

PaletteFormat PaletteFormatFromEnding(const std::string& path) {
    const std::string lower = LowerCase(path);
    if (EndsWith(lower, ".gpl"))
        return PaletteFormat::Gimp;
    if (EndsWith(lower, ".png"))
        return PaletteFormat::Sheet;
    return PaletteFormat::Raw;
}
