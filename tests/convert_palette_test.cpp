#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "convert/palette_formats.h"
#include "convert_test_files.h"
#include "platform/ports.h"

namespace {

Palette6 Decoded(const std::vector<uint8_t>& bytes) {
    Palette6 palette{};
    std::string error;
    EXPECT_TRUE(DecodePalette(bytes, palette, error)) << error;
    return palette;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Palettes whose round trips should hold: the default, all 64 levels in every
// component, and every component at its top.
std::vector<Palette6> SamplePalettes() {
    Palette6 full{};
    full.fill(63);
    return {DefaultPalette(), DistinctPalette(), full};
}

} // namespace

TEST(PaletteComponents, WidenToEightBitsAndNarrowBack) {
    EXPECT_EQ(WidenComponent(0), 0);
    EXPECT_EQ(WidenComponent(1), 4);
    EXPECT_EQ(WidenComponent(42), 170);
    EXPECT_EQ(WidenComponent(63), 255);
    for (int v = 0; v < 64; ++v)
        EXPECT_EQ(NarrowComponent(WidenComponent(uint8_t(v))), v);
    EXPECT_EQ(NarrowComponent(255), 63);
    EXPECT_EQ(NarrowComponent(3), 0);
}

TEST(PaletteRoundTrip, RawThroughGimpAndJascGivesTheSameBytes) {
    for (const Palette6& palette : SamplePalettes()) {
        const std::vector<uint8_t> raw = EncodeRawPalette(palette);
        ASSERT_EQ(raw.size(), 768u);
        EXPECT_EQ(EncodeRawPalette(Decoded(raw)), raw);
        EXPECT_EQ(EncodeRawPalette(Decoded(Bytes(EncodeGimpPalette(palette, "p")))), raw);
        EXPECT_EQ(EncodeRawPalette(Decoded(Bytes(EncodeJascPalette(palette)))), raw);
    }
}

TEST(GimpPalette, FollowsTheLoaderFormat) {
    const std::vector<std::string> lines = Lines(EncodeGimpPalette(DefaultPalette(), "tiles"));
    ASSERT_GE(lines.size(), 3u + 256u);
    EXPECT_EQ(lines[0], "GIMP Palette");
    EXPECT_EQ(lines[1], "Name: tiles");
    EXPECT_EQ(lines[2], "Columns: 16");
    size_t row = 3;
    while (row < lines.size() && lines[row].rfind("#", 0) == 0)
        ++row;
    ASSERT_EQ(lines.size() - row, 256u) << "every line after the comments is one colour";
    EXPECT_EQ(lines[row + 0], "  0   0   0\tIndex 0");
    EXPECT_EQ(lines[row + 1], "  0   0 170\tIndex 1");
    EXPECT_EQ(lines[row + 15], "255 255 255\tIndex 15");
    EXPECT_EQ(lines[row + 40], "255   0   0\tIndex 40");
}

TEST(JascPalette, IsHeaderVersionCountThenRowsWithCrLf) {
    const std::string text = EncodeJascPalette(DefaultPalette());
    const std::string start = "JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n0 0 170\r\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_EQ(Lines(text).size(), 3u + 256u);
    EXPECT_EQ(text.substr(text.size() - 7), "0 0 0\r\n");
}

TEST(PaletteDetection, GoesByTheFirstLine) {
    struct Case {
        std::string content;
        PaletteFormat format;
    };
    const Case cases[] = {
        {"GIMP Palette\nName: x\n", PaletteFormat::Gimp},
        {"GIMP Palette\r\n", PaletteFormat::Gimp},
        {"\xEF\xBB\xBFGIMP Palette\n", PaletteFormat::Gimp},
        {"JASC-PAL\r\n0100\r\n", PaletteFormat::Jasc},
        {"JASC-PAL", PaletteFormat::Jasc},
        {"GIMP palette\n", PaletteFormat::Gimp},
        {"GIMP Palette\rName: x\r", PaletteFormat::Gimp},
        {"\x89PNG\r\n\x1A\n....", PaletteFormat::Sheet},
        {"", PaletteFormat::Unknown},
        {std::string(768, '\x3F'), PaletteFormat::Raw},
        {std::string(768, '\x40'), PaletteFormat::ColourTable},
        {std::string(767, '\x3F'), PaletteFormat::Unknown},
        {"GIMP Palettes are text\n", PaletteFormat::Unknown},
        {"# GIMP Palette\n", PaletteFormat::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectPaletteFormat(Bytes(c.content)), c.format) << c.content;
}

// Exactly 768 bytes of 0-63 are read as they are; 768 bytes with one above 63 are an 8-bit
// colour table, every byte narrowed; any other size is no palette.
TEST(RawPalette, IsExactly768BytesOfSixBitComponents) {
    std::vector<uint8_t> raw(768);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t(i % 64);
    Palette6 wanted{};
    std::copy(raw.begin(), raw.end(), wanted.begin());
    EXPECT_EQ(Decoded(raw), wanted);
    raw[767] = 64;
    for (size_t i = 0; i < raw.size(); ++i)
        wanted[i] = uint8_t(raw[i] >> 2);
    EXPECT_EQ(Decoded(raw), wanted);
    for (const size_t size : {size_t(0), size_t(6), size_t(767), size_t(769), size_t(1000)}) {
        Palette6 palette{};
        std::string error;
        EXPECT_FALSE(DecodePalette(std::vector<uint8_t>(size, 7), palette, error)) << size;
        EXPECT_EQ(error.rfind(std::to_string(size) + " bytes in none of the palette formats", 0),
                  0u)
            << error;
    }
}

TEST(GimpPalette, ReadsWhatOtherProgramsWrite) {
    // Comments and blank lines anywhere, no Name or Columns, names with spaces or none,
    // tabs, CR LF, fewer than 256 colours (the rest black).
    const std::string text = "GIMP Palette\r\n"
                             "# made elsewhere\r\n"
                             "\r\n"
                             "255   0   0\tBright Red\r\n"
                             "  0 252   3\r\n"
                             "# a comment among the rows\r\n"
                             "\t4\t8\t255  blue, of sorts\r\n";
    Palette6 wanted{};
    wanted[0] = 63;
    wanted[4] = 63;
    wanted[6] = 1;
    wanted[7] = 2;
    wanted[8] = 63;
    EXPECT_EQ(Decoded(Bytes(text)), wanted);
}

TEST(JascPalette, ReadsAShortPaletteLeavingTheRestBlack) {
    Palette6 wanted{};
    wanted[0] = 63;
    wanted[5] = 32;
    EXPECT_EQ(Decoded(Bytes("JASC-PAL\n0100\n2\n255 0 0\n0 0 128\n\n")), wanted);
}

TEST(PaletteText, RefusesMalformedPalettesNamingTheLine) {
    std::string tooMany = "GIMP Palette\n";
    for (int i = 0; i < 257; ++i)
        tooMany += "1 2 3\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"GIMP Palette\n", "the GIMP palette holds no colours"},
        {"GIMP Palette\n# only comments\n", "the GIMP palette holds no colours"},
        {"GIMP Palette\n1 2\n", "line 2: expected \"R G B name\", each of R, G and B 0-255"},
        {"GIMP Palette\n1 2 256 big\n",
         "line 2: expected \"R G B name\", each of R, G and B 0-255"},
        {"GIMP Palette\n1 2 -3\n", "line 2: expected \"R G B name\", each of R, G and B 0-255"},
        {"GIMP Palette\n0 0 0\n1 2 3x\n",
         "line 3: expected \"R G B name\", each of R, G and B 0-255"},
        {"GIMP Palette\nName: x\nColumns: many\n0 0 0\n",
         "line 3: \"Columns:\" takes a number from 0 to 256"},
        {"GIMP Palette\n0 0 0\nName: late\n",
         "line 3: expected \"R G B name\", each of R, G and B 0-255"},
        {tooMany, "257 colours, more than the 256 of a palette; --first-256 takes the first 256"},
        {"JASC-PAL\n", "line 2: expected the version \"0100\""},
        {"JASC-PAL\n0200\n1\n0 0 0\n", "line 2: expected the version \"0100\""},
        {"JASC-PAL\n0100\n", "line 3: expected the number of colours, 1 to 65535"},
        {"JASC-PAL\n0100\n0\n", "line 3: expected the number of colours, 1 to 65535"},
        {"JASC-PAL\n0100\n65536\n", "line 3: expected the number of colours, 1 to 65535"},
        {"JASC-PAL\n0100\n257\n", "the file ends after 0 of its 257 colours"},
        {"JASC-PAL\n0100\n3\n0 0 0\n1 1 1\n", "the file ends after 2 of its 3 colours"},
        {"JASC-PAL\n0100\n1\n0 0 0 0\n", "line 4: expected \"R G B\", each 0-255"},
        {"JASC-PAL\n0100\n1\n0 300 0\n", "line 4: expected \"R G B\", each 0-255"},
        {"JASC-PAL\n0100\n1\n0 0 0\n1 1 1\n", "line 5: more colours than the 1 announced"},
    };
    for (const Case& c : cases) {
        Palette6 palette{};
        std::string error;
        EXPECT_FALSE(DecodePalette(Bytes(c.text), palette, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(PaletteSheet, HoldsSixteenRowsOfSixteenSwatches) {
    const std::vector<uint8_t> sheet = PaletteSheetPixels();
    ASSERT_EQ(sheet.size(), 256u * 256u);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(sheet[size_t(y * 256 + x)], (y / 16) * 16 + x / 16) << x << "," << y;
}

TEST(PaletteSheet, ADamagedPngIsRefusedAsThePngReaderSays) {
    Palette6 palette{};
    std::string error;
    EXPECT_FALSE(DecodePalette(Bytes("\x89PNG\r\n\x1A\nrest"), palette, error));
    EXPECT_EQ(error, "malformed PNG: the file ends too early");
}

TEST(PaletteOutputFormat, ComesFromItsNameOrElseTheEnding) {
    PaletteFormat format = PaletteFormat::Raw;
    const std::pair<const char*, PaletteFormat> names[] = {
        {"raw", PaletteFormat::Raw},   {"gpl", PaletteFormat::Gimp},
        {"jasc", PaletteFormat::Jasc}, {"png", PaletteFormat::Sheet},
        {"hex", PaletteFormat::Hex},   {"paintnet", PaletteFormat::PaintNet},
        {"ase", PaletteFormat::Ase},   {"aco", PaletteFormat::Aco},
        {"riff", PaletteFormat::Riff}};
    for (const auto& [name, wanted] : names) {
        ASSERT_TRUE(PaletteFormatFromName(name, format)) << name;
        EXPECT_EQ(format, wanted) << name;
    }
    EXPECT_FALSE(PaletteFormatFromName("GPL", format));
    EXPECT_FALSE(PaletteFormatFromName("", format));

    const std::pair<const char*, PaletteFormat> endings[] = {
        {"a.gpl", PaletteFormat::Gimp},  {"dir/A.GPL", PaletteFormat::Gimp},
        {"a.png", PaletteFormat::Sheet}, {"a.Png", PaletteFormat::Sheet},
        {"a.pal", PaletteFormat::Raw},   {"a", PaletteFormat::Raw},
        {"gpl", PaletteFormat::Raw},     {"a.gpl.bak", PaletteFormat::Raw},
        {"a.hex", PaletteFormat::Hex},   {"a.TXT", PaletteFormat::PaintNet},
        {"a.ase", PaletteFormat::Ase},   {"a.aco", PaletteFormat::Aco},
        {"a.riff", PaletteFormat::Raw},  {"a.PAL", PaletteFormat::Raw}};
    for (const auto& [path, wanted] : endings)
        EXPECT_EQ(PaletteFormatFromEnding(path), wanted) << path;
}
