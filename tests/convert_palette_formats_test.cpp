// Every palette format the converter reads and writes: round trips, what other programs
// write, and damaged files.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "convert/palette_bytes.h"
#include "convert/palette_codecs.h"
#include "convert/palette_formats.h"
#include "convert_test_files.h"
#include "image/indexed_png.h"
#include "platform/ports.h"

namespace {

// An .ase block: type, length, data.
std::vector<uint8_t> AseBlock(uint16_t type, const std::vector<uint8_t>& data) {
    // Type and length make six bytes ahead of the data, and the length counts the data alone: a
    // group end (0xC002) with no data is six bytes long with length 0. Tests that damage a block
    // find its fields by these offsets.
    std::vector<uint8_t> block;
    PutBig16(block, type);
    PutBig32(block, uint32_t(data.size()));
    block.insert(block.end(), data.begin(), data.end());
    return block;
}

// A 16-bit count, then one big-endian 16-bit unit per byte of the name, then a zero unit that the
// count includes. "c" gives a count of 2 and six bytes in all. Since bytes are widened one by one,
// a UTF-8 name beyond ASCII would not become proper UTF-16.
std::vector<uint8_t> AseName(const std::string& name) {
    std::vector<uint8_t> data;
    PutBig16(data, uint32_t(name.size() + 1));
    for (char c : name)
        PutBig16(data, uint8_t(c));
    PutBig16(data, 0);
    return data;
}

// The caller must pass as many values as the model takes, three for "RGB " and "LAB ", four for
// "CMYK", one for "Gray", as nothing here checks it. The model name needs its padding space, being
// a field of four characters. With the default name and three values the block is 6 + 6 + 4 + 12 +
// 2 = 30 bytes.
std::vector<uint8_t> AseColour(const std::string& model, std::vector<float> values,
                               const std::string& name = "c") {
    std::vector<uint8_t> data = AseName(name);
    PutChars(data, model);
    for (float v : values)
        PutBigFloat(data, v);
    PutBig16(data, 2);
    return AseBlock(0x0001, data);
}

// UINT32_MAX stands for "as many as there are blocks"; another count goes into the header as
// given, so that a test can make the header disagree with what follows. This is why the test of a
// count of billions uses 0xFFFFFFFE, one below the mark. The header takes 12 bytes, so the first
// block starts at offset 12.
std::vector<uint8_t> AseFile(const std::vector<std::vector<uint8_t>>& blocks,
                             uint32_t count = UINT32_MAX, uint16_t major = 1) {
    std::vector<uint8_t> file;
    PutChars(file, "ASEF");
    PutBig16(file, major);
    PutBig16(file, 0);
    PutBig32(file, count == UINT32_MAX ? uint32_t(blocks.size()) : count);
    for (const auto& block : blocks)
        file.insert(file.end(), block.begin(), block.end());
    return file;
}

// What w, x, y and z mean depends on the space; components that a space does not use are left 0.
// Each colour takes five 16-bit values, 10 bytes, in a version 1 part.
struct AcoColour {
    uint16_t space;
    uint16_t w, x, y, z;
};

// A Photoshop swatch file part: version, count, colours (named in version 2).
void AcoPart(std::vector<uint8_t>& out, uint16_t version, const std::vector<AcoColour>& colours,
             uint32_t count = UINT32_MAX) {
    PutBig16(out, version);
    // The count is 16 bits wide in the file, so the mark UINT32_MAX lies outside its range and
    // every count the header can hold remains open to the tests.
    PutBig16(out, count == UINT32_MAX ? uint32_t(colours.size()) : count);
    for (const AcoColour& c : colours) {
        for (uint16_t v : {c.space, c.w, c.x, c.y, c.z})
            PutBig16(out, v);
        // The name is a 32-bit count that includes the closing zero, then the letter and the zero:
        // eight bytes more, 18 for a colour. The damaged-file tests cut and alter these last eight
        // bytes, so a longer name here would move their offsets.
        if (version == 2) {
            PutBig32(out, 2);
            PutBig16(out, 'n');
            PutBig16(out, 0);
        }
    }
}

// The version 2 part repeats the colours of the version 1 part, since a reader refuses parts whose
// counts differ. One colour makes 4 + 10 bytes of version 1 and 4 + 18 of version 2.
std::vector<uint8_t> AcoFile(const std::vector<AcoColour>& colours, bool withVersion2 = true) {
    std::vector<uint8_t> file;
    AcoPart(file, 1, colours);
    if (withVersion2)
        AcoPart(file, 2, colours);
    return file;
}

// A RIFF palette with the given chunks after "PAL ".
std::vector<uint8_t>
RiffFile(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    // The form name belongs to the body because the RIFF size counts everything after the first
    // eight bytes of the file.
    std::vector<uint8_t> body;
    PutChars(body, "PAL ");
    for (const auto& [id, data] : chunks) {
        PutChars(body, id);
        PutLittle32(body, uint32_t(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        // RIFF chunks start at even offsets. The padding byte is left out of the chunk's own
        // length but counts in the RIFF size: three bytes of data are stored as four with length
        // 3. Without it a reader that skips the chunk properly would miss the next chunk's first
        // letter.
        if (data.size() % 2)
            body.push_back(0);
    }
    std::vector<uint8_t> file;
    PutChars(file, "RIFF");
    // With one colour the data chunk holds 8 bytes, so the body is 4 + 8 + 8 = 20 and the file 28
    // bytes long.
    PutLittle32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The contents of a "data" chunk: version and count in two bytes each, then four bytes a colour.
// As in the other builders, UINT32_MAX means the true count, and a different value lets the header
// claim more or fewer colours than follow.
std::vector<uint8_t> LogPalette(const std::vector<std::array<uint8_t, 3>>& colours,
                                uint32_t count = UINT32_MAX, uint16_t version = 0x0300) {
    std::vector<uint8_t> data;
    PutLittle16(data, version);
    PutLittle16(data, count == UINT32_MAX ? uint32_t(colours.size()) : count);
    // The fourth byte is the entry's flags, not an alpha value, and stays 0.
    for (const auto& c : colours)
        data.insert(data.end(), {c[0], c[1], c[2], 0});
    return data;
}

// The standard fixes what std::mt19937 yields for a seed, so a failing palette comes back on any
// platform. The remainder keeps values within 0-63, and is even-handed because 64 divides the
// generator's range.
Palette6 RandomPalette(unsigned seed) {
    std::mt19937 random(seed);
    Palette6 palette{};
    for (uint8_t& v : palette)
        v = uint8_t(random() % 64);
    return palette;
}

// For failure messages: at most the first 48 bytes in decimal, with no sign that more followed.
// The cast to int matters, as a stream would print a uint8_t as a character.
std::string Dump(const std::vector<uint8_t>& bytes) {
    std::ostringstream out;
    for (size_t i = 0; i < bytes.size() && i < 48; ++i)
        out << (i ? " " : "") << int(bytes[i]);
    return out.str();
}

// The formats that go through EncodePalette in the round trip. The PNG sheet is checked by a test
// of its own, where WriteIndexedPng makes the file.
const PaletteFormat writtenFormats[] = {
    PaletteFormat::Raw,      PaletteFormat::Gimp, PaletteFormat::Jasc, PaletteFormat::Hex,
    PaletteFormat::PaintNet, PaletteFormat::Ase,  PaletteFormat::Aco,  PaletteFormat::Riff};

// The names also end up in the names of the parameterised tests, where GoogleTest takes letters,
// digits and underscores alone. "colour table" has a space, so that format could not join
// writtenFormats under this name. The switch has no default, which lets a compiler warn when a new
// format is not handled; the "?" is for values outside the enumeration.
const char* FormatName(PaletteFormat format) {
    switch (format) {
    case PaletteFormat::Raw:
        return "raw";
    case PaletteFormat::Gimp:
        return "gpl";
    case PaletteFormat::Jasc:
        return "jasc";
    case PaletteFormat::Sheet:
        return "png";
    case PaletteFormat::Hex:
        return "hex";
    case PaletteFormat::PaintNet:
        return "paintnet";
    case PaletteFormat::Ase:
        return "ase";
    case PaletteFormat::Aco:
        return "aco";
    case PaletteFormat::Riff:
        return "riff";
    case PaletteFormat::ColourTable:
        return "colour table";
    case PaletteFormat::Unknown:
        return "unknown";
    }
    return "?";
}

// Holds no state; it exists to give the tests their format through GetParam().
class PaletteFormatRoundTrip : public testing::TestWithParam<PaletteFormat> {};

} // namespace

// The format's name in place of its bytes, where GoogleTest lists the round trips.
void PrintTo(PaletteFormat format, std::ostream* out) {
    *out << FormatName(format);
}

// Written, recognised by content alone and read back, every 6-bit palette is the same:
// the default one (with its repeated blacks), every level in every component, all at the
// top, and random ones.
TEST_P(PaletteFormatRoundTrip, GivesBackEverySixBitPalette) {
    // 63 is the highest 6-bit level, so this palette shows whether the widest value survives being
    // scaled up to a format's range and down again.
    Palette6 top{};
    top.fill(63);
    std::vector<Palette6> palettes{DefaultPalette(), DistinctPalette(), top, Palette6{}};
    // Fixed seeds add twenty palettes to the four above, so each format is tried with 24.
    for (unsigned seed = 1; seed <= 20; ++seed)
        palettes.push_back(RandomPalette(seed));
    for (const Palette6& palette : palettes) {
        // The file goes on to detection and decoding as bytes alone, so neither can lean on a name
        // or on the format asked for.
        const std::vector<uint8_t> file = EncodePalette(GetParam(), palette, "round trip");
        // A raw palette of all zeros or of all 63s looks like no other format either.
        EXPECT_EQ(DetectPaletteFormat(file), GetParam()) << Dump(file);
        Palette6 back{};
        std::string error;
        // An assertion rather than an expectation: after a failed read there is no palette worth
        // comparing, and the message already says why.
        ASSERT_TRUE(DecodePalette(file, back, error)) << error;
        ASSERT_EQ(back, palette) << FormatName(GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFormat, PaletteFormatRoundTrip,
                         testing::ValuesIn(writtenFormats),
                         [](const testing::TestParamInfo<PaletteFormat>& info) {
                             // Makes a test end in "/gpl" or "/ase" instead of a number, so one
                             // format can be picked with a filter.
                             return std::string(FormatName(info.param));
                         });

// The default palette repeats black, so matching colours alone would not be enough: the comparison
// needs every entry back in its own place. The sheet is written to a real file with the palette
// widened to 8 bits, and decoding has to narrow it to the same 6-bit levels.
TEST(PaletteSheet, ReadsBackEntryForEntry) {
    const std::string folder = MakeScratchFolder();
    for (const Palette6& palette : {DefaultPalette(), RandomPalette(7)}) {
        std::string error;
        const std::vector<uint8_t> pixels = PaletteSheetPixels();
        ASSERT_TRUE(WriteIndexedPng(folder + "/sheet.png", SheetSide, SheetSide, pixels.data(),
                                    WidenPalette(palette), error));
        Palette6 back{};
        ASSERT_TRUE(DecodePalette(ReadBytes(folder + "/sheet.png"), back, error)) << error;
        EXPECT_EQ(back, palette);
    }
}

TEST(PaletteWriters, WriteTheFormsOtherProgramsRead) {
    // The levels are picked for the scaling: 63 must become 255, 42 must become 170 (aa) and not
    // the 168 of a plain shift by two, and 1 must become 4. The entries after these two are black.
    const Palette6 palette = Leading({{63, 0, 0}, {0, 42, 1}});
    const std::string hex = EncodeHexPalette(palette);
    // A line is six digits and a line feed, seven characters, so 14 characters cover the two given
    // colours. The count below shows that the black rest is written too.
    EXPECT_EQ(hex.substr(0, 14), "ff0000\n00aa04\n");
    EXPECT_EQ(std::count(hex.begin(), hex.end(), '\n'), 256);

    const std::string paintNet = EncodePaintNetPalette(palette);
    EXPECT_EQ(paintNet.rfind(";paint.net Palette File\r\n", 0), 0u);
    EXPECT_NE(paintNet.find("only the first 96"), std::string::npos);
    // The leading line end makes the match start at a whole line. Alpha comes first and is FF, and
    // the third line shows that the palette goes on in black after the given entries.
    EXPECT_NE(paintNet.find("\r\nFFFF0000\r\nFF00AA04\r\nFF000000\r\n"), std::string::npos);

    const std::vector<uint8_t> riff = EncodeRiffPalette(palette);
    // RIFF header, form name, chunk header, version and count, then 256 entries of four bytes:
    // 1048 in all. The RIFF size is 1040, which is 0x0410 and so appears as 10 04 below.
    ASSERT_EQ(riff.size(), 8u + 4 + 8 + 4 + 1024);
    // The explicit length of 16 is needed because the literal holds zero bytes, at which a string
    // made from it would otherwise end.
    EXPECT_EQ(std::string(riff.begin(), riff.begin() + 16),
              std::string("RIFF\x10\x04\0\0PAL data", 16));
    // Little-endian fields: chunk length 1028 (04 04 00 00), version 0x0300 (00 03), count 256 (00
    // 01), then red and (0, 170, 4), each with a zero flags byte.
    EXPECT_EQ(std::vector<uint8_t>(riff.begin() + 16, riff.begin() + 32),
              (std::vector<uint8_t>{0x04, 0x04, 0, 0, 0, 3, 0, 1, 255, 0, 0, 0, 0, 170, 4, 0}));

    // Photoshop's order: a version 1 part, then version 2 with names; RGB as 16-bit values.
    const std::vector<uint8_t> aco = EncodeAcoPalette(palette);
    // Version 1, count 256 as 1, 0, colour space 0, then red as 65535 and the unused components as
    // 0: a header of four bytes and one colour of ten.
    EXPECT_EQ(std::vector<uint8_t>(aco.begin(), aco.begin() + 14),
              (std::vector<uint8_t>{0, 1, 1, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0}));
    // 256 colours of 10 bytes follow the four-byte header, so the second part starts at offset
    // 2564 with its version, 0 and 2.
    EXPECT_EQ(aco[4 + 2560], 0);
    EXPECT_EQ(aco[4 + 2560 + 1], 2);

    const std::vector<uint8_t> ase = EncodeAsePalette(palette);
    // The expected block comes from this file's own builder, which also makes the input of the
    // reader tests, so writer and readers are held to one layout. Comparing floats byte for byte
    // works because 1 and 0 are exact.
    std::vector<uint8_t> firstBlock = AseColour("RGB ", {1.0f, 0.0f, 0.0f}, "Index 0");
    EXPECT_EQ(std::vector<uint8_t>(ase.begin(), ase.begin() + 12),
              (std::vector<uint8_t>{'A', 'S', 'E', 'F', 0, 1, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(std::vector<uint8_t>(ase.begin() + 12,
                                   ase.begin() + 12 + std::ptrdiff_t(firstBlock.size())),
              firstBlock);
}

// What palette sites and other programs write, with what it reads as.
TEST(PaletteReaders, TakeWhatOtherProgramsWrite) {
    // Nine blocks of which five are wanted colours would be wrong to count by hand: see which are
    // skipped. Group start, group end and the unknown type 0x0042 yield no colour, so the others
    // close up into entries 0 to 5 in file order. Lightness runs from 0 to 1 here while a and b
    // are in plain units, and a grey of 0.5 must round to 32 of 63, not to 31.
    std::vector<uint8_t> aseGroups = AseFile({
        AseBlock(0xC001, AseName("Brights")),
        AseColour("RGB ", {1.0f, 0.5f, 0.0f}, "Orange"),
        AseColour("CMYK", {1.0f, 0.0f, 1.0f, 0.0f}, "Green ink"),
        AseBlock(0xC002, {}),
        AseColour("Gray", {0.5f}),
        AseColour("LAB ", {1.0f, 0.0f, 0.0f}),
        // sRGB's red, as L*a*b* under D50
        AseColour("LAB ", {0.5429f, 80.80f, 69.89f}),
        AseBlock(0x0042, {1, 2, 3}),
    });
    // The unknown chunk has three bytes of data, so the reader must step over its padding byte as
    // well to find "data". The colour (8, 16, 252) becomes (2, 4, 63) once each value is divided
    // by four.
    std::vector<uint8_t> riffWithOther =
        RiffFile({{"offl", {1, 2, 3}}, {"data", LogPalette({{255, 0, 0}, {8, 16, 252}})}});
    std::vector<uint8_t> riffTrailing = riffWithOther;
    // These bytes lie beyond the size in the RIFF header and are ignored, unlike bytes after the
    // last block of an .ase file, which are refused.
    riffTrailing.insert(riffTrailing.end(), {9, 9, 9});
    // The scales differ by space: 65535 is full in RGB and HSB but no ink in CMYK, while Lab
    // lightness and grey go up to 10000, which is white in the one and black in the other. The hue
    // 21845 is a third of 65535, hence 120 degrees.
    const std::vector<AcoColour> acoColours = {
        {0, 65535, 32768, 0, 0},     // RGB orange
        {1, 21845, 65535, 65535, 0}, // HSB: hue 120 degrees, full: green
        {2, 0, 65535, 65535, 65535}, // CMYK, 0 being full ink: cyan
        {7, 10000, 0, 0, 0},         // Lab white
        {8, 10000, 0, 0, 0},         // grey: full black ink
        {8, 0, 0, 0, 0},             // grey: no ink
    };
    const Palette6 acoWanted =
        Leading({{63, 32, 0}, {0, 63, 0}, {0, 63, 63}, {63, 63, 63}, {0, 0, 0}, {63, 63, 63}});
    std::vector<uint8_t> acoVersion2Only;
    // Built from the part itself, since AcoFile puts a version 1 part first.
    AcoPart(acoVersion2Only, 2, acoColours);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PaletteFormat format;
        Palette6 wanted;
    };
    // Alpha never changes a colour: 80000000 reads as plain black and 00ffffff as full white, and
    // a GIMP row with alpha 0 keeps its green. Eight-bit values come down to six bits by dropping
    // the low two, so 102030 in hex gives (4, 8, 12).
    const Case cases[] = {
        {"hex with # and 0x, CR LF, blank lines, either case",
         Bytes("#FF0000\r\n0x00fF00\r\n\r\n  0000ff  \r\n0X102030\r\n"), PaletteFormat::Hex,
         Leading({{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {4, 8, 12}})},
        {"hex without a final line end", Bytes("ffffff\n000004"), PaletteFormat::Hex,
         Leading({{63, 63, 63}, {0, 0, 1}})},
        {"Paint.NET as palette sites write it",
         Bytes(";paint.net Palette File\r\n;Downloaded from a palette site\r\n;Colors: 3\r\n"
               "FFFF0000\r\n80000000\r\n; a comment among the colours\r\n00ffffff\r\n"),
         PaletteFormat::PaintNet, Leading({{63, 0, 0}, {0, 0, 0}, {63, 63, 63}})},
        {"Paint.NET without comments, and a colour without alpha", Bytes("FF102030\n405060\n"),
         PaletteFormat::PaintNet, Leading({{4, 8, 12}, {16, 20, 24}})},
        {"GIMP with Channels: RGBA, the alpha dropped",
         Bytes("GIMP Palette\nName: see-through\nColumns: 4\nChannels: RGBA\n"
               "255 0 0 128 Half red\n  0 255 0   0\n"),
         PaletteFormat::Gimp, Leading({{63, 0, 0}, {0, 63, 0}})},
        {"GIMP with Channels: RGB", Bytes("GIMP Palette\nChannels: RGB\n8 16 32 x\n"),
         PaletteFormat::Gimp, Leading({{2, 4, 8}})},
        {"ASE with a group, CMYK, grey, LAB and a block of another kind", aseGroups,
         PaletteFormat::Ase,
         Leading({{63, 32, 0}, {0, 63, 0}, {32, 32, 32}, {63, 63, 63}, {63, 0, 0}})},
        {"ACO version 1 alone", AcoFile(acoColours, false), PaletteFormat::Aco, acoWanted},
        {"ACO version 1 then 2", AcoFile(acoColours), PaletteFormat::Aco, acoWanted},
        {"ACO version 2 alone", acoVersion2Only, PaletteFormat::Aco, acoWanted},
        {"RIFF with another chunk first, odd-sized, and two colours", riffWithOther,
         PaletteFormat::Riff, Leading({{63, 0, 0}, {2, 4, 63}})},
        {"RIFF with bytes after its form", riffTrailing, PaletteFormat::Riff,
         Leading({{63, 0, 0}, {2, 4, 63}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked apart from the decoding and without stopping, so a wrong guess of the format and
        // a wrong palette both show up in one run.
        EXPECT_EQ(DetectPaletteFormat(c.bytes), c.format);
        Palette6 palette{};
        std::string error;
        ASSERT_TRUE(DecodePalette(c.bytes, palette, error)) << error;
        EXPECT_EQ(palette, c.wanted);
    }
}

// Content decides, never the name: and what the editor writes is never taken for another
// format.
TEST(PaletteDetection, TellsTheNewFormatsApartFromRawFiles) {
    // Read as big-endian values the first four bytes say version 1, three colours. The length of
    // 768 with no value above 63 has to win over that look.
    std::vector<uint8_t> rawLikeAco(768, 0);
    rawLikeAco[1] = 1; // entry 0 = (0, 1, 0), entry 1 red 3: the look of a Photoshop header
    rawLikeAco[3] = 3;
    // 40 is the character "(" and ";" is 59, so the file could pass for text that opens with a
    // comment, yet all its values fit in six bits.
    std::vector<uint8_t> pastel(768, 40); // every byte printable, still raw
    pastel[0] = ';';
    std::vector<uint8_t> pastelHex(768, '1');
    // One value of 200 is too large for a 6-bit component, which turns the same bytes from a raw
    // palette into a colour table.
    std::vector<uint8_t> acoLikeTable = rawLikeAco;
    acoLikeTable[100] = 200;
    std::string hexText;
    for (int i = 0; i < 109; ++i)
        hexText += "ff0000\n";
    // 109 lines of seven bytes make 763, and five blank lines bring the file to 768, the size of a
    // raw palette or colour table. Its text must still be recognised.
    const std::vector<uint8_t> hex768 = Bytes(hexText + "\n\n\n\n\n");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PaletteFormat format;
    };
    // Files cut short keep the format their first bytes show, so that the reader can say what is
    // damaged. For text, a comment sign alone does not settle it: the first line that is no
    // comment must be a colour, except under Paint.NET's own header, which is known in either
    // letter case.
    const Case cases[] = {
        {"a 768-byte raw file with the look of an .aco header", rawLikeAco, PaletteFormat::Raw},
        {"a raw file of text bytes starting with ;", pastel, PaletteFormat::Raw},
        {"a .hex of 768 bytes that reads whole", hex768, PaletteFormat::Hex},
        {"a raw file of digits only", pastelHex, PaletteFormat::Raw},
        {"the default palette", EncodeRawPalette(DefaultPalette()), PaletteFormat::Raw},
        {"a # line that is no colour", Bytes("# GIMP Palette\n"), PaletteFormat::Unknown},
        {"a # comment, then a colour", Bytes("# sunset\n#FF8000\n"), PaletteFormat::Hex},
        {"; comments, then a colour", Bytes(";sunset\nFF8000\n"), PaletteFormat::PaintNet},
        {"; comments, then words", Bytes(";sunset\nred\n"), PaletteFormat::Unknown},
        {"Paint.NET's header over no colour", Bytes(";Paint.NET palette file\n"),
         PaletteFormat::PaintNet},
        {"a colour table with the look of an .aco header", acoLikeTable,
         PaletteFormat::ColourTable},
        {"an .aco cut short", {0, 1, 0, 5, 0, 0, 255}, PaletteFormat::Aco},
        {"an .aco header alone", {0, 2, 0, 5}, PaletteFormat::Aco},
        {"a RIFF cut short", Bytes("RIFF"), PaletteFormat::Riff},
        {"an ASEF cut short", Bytes("ASEF"), PaletteFormat::Ase},
        {"a hex list with control bytes is not text", Bytes("ff0000\n\x01"),
         PaletteFormat::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectPaletteFormat(c.bytes), c.format) << c.what;
}

// Damaged files of each format: refused, saying what is wrong, never read as something.
TEST(PaletteReaders, RefuseDamagedFilesSayingWhatIsWrong) {
    // 257 is the smallest number of colours that is too many, so these lists test the limit
    // itself.
    std::string manyHex, manyPaintNet = ";many\n";
    for (int i = 0; i < 257; ++i) {
        manyHex += "010203\n";
        manyPaintNet += "FF010203\n";
    }
    std::vector<std::vector<uint8_t>> manyAse;
    for (int i = 0; i < 257; ++i)
        manyAse.push_back(AseColour("RGB ", {0, 0, 0}));
    const std::vector<uint8_t> red = AseColour("RGB ", {1, 0, 0});
    std::vector<uint8_t> aseLong = AseFile({red});
    // Growing the vector appends three zero bytes, which the block count in the header does not
    // cover.
    aseLong.resize(aseLong.size() + 3);
    std::vector<uint8_t> aseLength = AseFile({red});
    // Past the 12-byte header come two bytes of type and four of length, so offset 5 in the block
    // is the low byte of the length, which was 24.
    aseLength[12 + 5] = 200; // the block claims more than the file holds
    std::vector<uint8_t> aseName = AseFile({red});
    // Offset 7 in the block is the low byte of the name's count, right after the six bytes of type
    // and length; it was 2.
    aseName[12 + 7] = 90; // the name runs past its block
    std::vector<uint8_t> aseCut = AseFile({red, red});
    // Takes away exactly one whole block while the header still counts two, so the file ends on a
    // block boundary.
    aseCut.resize(aseCut.size() - red.size());
    const AcoColour white{0, 65535, 65535, 65535, 0};
    std::vector<uint8_t> acoCut = AcoFile({white, white, white}, false);
    // Three colours take 4 + 30 = 34 bytes. Dropping 15 leaves 19: the header, one whole colour
    // and half of the next, so the message must count one and not two.
    acoCut.resize(acoCut.size() - 15);
    std::vector<uint8_t> acoMany;
    // The header's 300 is above the limit of 256 too, but the missing colours are what must be
    // reported: a count is not believed until the file bears it out.
    AcoPart(acoMany, 1, {white}, 300);
    std::vector<uint8_t> acoPantone = AcoFile({{3, 1, 2, 3, 4}}, false);
    std::vector<uint8_t> acoGarbage = AcoFile({white}, false);
    // These four bytes have the shape of a part header, but with version 9 where 2 is required.
    acoGarbage.insert(acoGarbage.end(), {0, 9, 0, 1});
    std::vector<uint8_t> acoMismatch = AcoFile({white}, false);
    AcoPart(acoMismatch, 2, {white, white});
    std::vector<uint8_t> acoNameLength = AcoFile({white});
    // The last eight bytes are the name: four of count, then the letter and the zero. Setting the
    // top byte turns the count 2 into 0x7F000002, the 2130706434 of the message.
    acoNameLength[acoNameLength.size() - 8] = 0x7F; // a name of billions of characters
    std::vector<uint8_t> acoTrailing = AcoFile({white});
    acoTrailing.push_back(0);
    std::vector<uint8_t> acoTrailingThenBlocks = AcoFile({white});
    // Four zero bytes and the four letters make the eight extra bytes of the message.
    acoTrailingThenBlocks.insert(acoTrailingThenBlocks.end(), {0, 0, 0, 0});
    PutChars(acoTrailingThenBlocks, "8BIM");
    std::vector<uint8_t> acoNameCut = AcoFile({white});
    // Cuts off the zero that closes the last name, which its count of 2 includes.
    acoNameCut.resize(acoNameCut.size() - 2);
    std::vector<uint8_t> acoVersion = AcoFile({white}, false);
    const std::vector<uint8_t> riffGood = RiffFile({{"data", LogPalette({{1, 2, 3}})}});
    std::vector<uint8_t> riffSize = riffGood;
    // Offset 4 is the low byte of the RIFF size, 20 before the change.
    riffSize[4] = 200;
    std::vector<uint8_t> riffChunk = riffGood;
    // The chunk's name stands at offset 12 and its length at 16; the length was 8, which is what
    // the file still holds after it.
    riffChunk[16] = 200;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // Messages are compared whole, so they are part of what the readers promise. Line numbers
    // count comments and header lines too, blocks and colours are numbered from 1, and names taken
    // from the file show control characters and the backslash as \x and two hex digits, which
    // keeps a message on one line.
    const Case cases[] = {
        {"hex: a short colour", Bytes("#FF0000\n#12345\n"),
         "line 2: expected RRGGBB, six hex digits (a # or 0x before them allowed)"},
        {"hex: not hex digits", Bytes("ff0000\r\nfg0000\r\n"),
         "line 2: expected RRGGBB, six hex digits (a # or 0x before them allowed)"},
        {"hex: a comment", Bytes("ff0000\n// red\n"),
         "line 2: expected RRGGBB, six hex digits (a # or 0x before them allowed)"},
        {"hex: 257 colours", Bytes(manyHex),
         "257"
         " colours, more than the 256 of a palette; --first-256 takes the first 256"},
        {"Paint.NET: seven digits", Bytes(";c\nFF00000\n"),
         "line 2: expected AARRGGBB, eight hex digits"},
        {"Paint.NET: comments only", Bytes(";paint.net Palette File\n; nothing but comments\n"),
         "the Paint.NET palette holds no colours"},
        {"Paint.NET: 257 colours", Bytes(manyPaintNet),
         "257"
         " colours, more than the 256 of a palette; --first-256 takes the first 256"},
        {"GIMP RGBA: a row without alpha", Bytes("GIMP Palette\nChannels: RGBA\n1 2 3\n"),
         "line 3: expected \"R G B A name\", each of R, G, B and A 0-255"},
        {"GIMP: channels of another kind", Bytes("GIMP Palette\nChannels: CMYK\n1 2 3\n"),
         "line 2: \"Channels:\" takes RGB or RGBA"},
        {"ASE: header cut short", Bytes(std::string("ASEF\0\1\0", 7)),
         "the file ends inside its 12-byte header"},
        {"ASE: another version", AseFile({red}, UINT32_MAX, 2), "version 2.0, only 1.0 is read"},
        {"ASE: fewer blocks than counted", aseCut, "the file ends after 1 of its 2 blocks"},
        {"ASE: a count of billions", AseFile({red}, 0xFFFFFFFE),
         "the file ends after 1 of its 4294967294 blocks"},
        {"ASE: more blocks than counted", AseFile({red, red}, 1),
         std::to_string(red.size()) + " bytes after its 1 blocks"},
        {"ASE: bytes after the blocks", aseLong, "3 bytes after its 1 blocks"},
        {"ASE: a block longer than the file", aseLength,
         "block 1: its length of 200 bytes runs past the end of the file"},
        {"ASE: a name longer than its block", aseName,
         "block 1: its name of 90 characters runs past the end of the block"},
        {"ASE: values cut short", AseFile({AseBlock(1, {0, 1, 0, 0, 'R', 'G', 'B', ' ', 0, 0})}),
         "block 1: the block ends inside its colour values"},
        {"ASE: an unknown model", AseFile({AseColour("HSV ", {0, 0, 0})}),
         "block 1: colour model \"HSV \" is none of RGB, CMYK, LAB and Gray"},
        {"ASE: not a number", AseFile({AseColour("RGB ", {0, std::nanf(""), 0})}),
         "block 1: a colour value is not a number"},
        {"ASE: groups only", AseFile({AseBlock(0xC001, AseName("g")), AseBlock(0xC002, {})}),
         "the swatch file holds no colours"},
        {"ASE: 257 colours", AseFile(manyAse),
         "257"
         " colours, more than the 256 of a palette; --first-256 takes the first 256"},
        {"ACO: cut short", acoCut, "the file ends after 1 of its 3 colours"},
        {"ACO: 300 colours, 1 there", acoMany, "the file ends after 1 of its 300 colours"},
        {"ACO: no colours", {0, 1, 0, 0}, "the swatch file holds no colours"},
        {"ACO: bytes after the colours, then 8BIM", acoTrailingThenBlocks,
         "8 bytes after its 1 colours"},
        {"ACO: a colour book", acoPantone, "colour 1: colour space 3 (Pantone) has no RGB value"},
        {"ACO: bytes that are no version 2 part", acoGarbage,
         "after its 1 colours come other bytes than a version 2 part"},
        {"ACO: parts of different counts", acoMismatch,
         "the version 2 part gives 2 colours, the version 1 part 1"},
        {"ACO: a name longer than the file", acoNameLength,
         "version 2 part: colour 1: its name of 2130706434 characters runs past the end of the "
         "file"},
        {"ACO: a name cut short", acoNameCut,
         "version 2 part: colour 1: its name of 2 characters runs past the end of the file"},
        {"ACO: bytes after the colours", acoTrailing, "1 bytes after its 1 colours"},
        {"RIFF: header cut short", Bytes("RIFF\4\0\0\0PA"),
         "the file ends inside its 12-byte RIFF header"},
        {"RIFF: of another form", Bytes(std::string("RIFF\4\0\0\0WAVE", 12)),
         "a RIFF file of the form \"WAVE\", not a palette (\"PAL \")"},
        {"RIFF: a form of control bytes", Bytes(std::string("RIFF\4\0\0\0PA\n\\", 12)),
         "a RIFF file of the form \"PA\\x0A\\x5C\", not a palette (\"PAL \")"},
        {"ASE: a model of control bytes", AseFile({AseColour("\r\nAB", {0, 0, 0})}),
         "block 1: colour model \"\\x0D\\x0AAB\" is none of RGB, CMYK, LAB and Gray"},
        {"RIFF: a size past the end", riffSize,
         "the RIFF header gives 200 bytes, the file holds 20"},
        {"RIFF: a chunk past the end", riffChunk,
         "the \"data\" chunk gives 200 bytes, the file holds 8 more"},
        {"RIFF: no data chunk", RiffFile({{"offl", {1, 2}}}),
         "the RIFF palette holds no \"data\" chunk"},
        {"RIFF: a chunk header cut short", Bytes(std::string("RIFF\x0A\0\0\0PAL data\0\0", 18)),
         "a chunk header is cut short at byte 12"},
        {"RIFF: fewer colours than counted", RiffFile({{"data", LogPalette({{1, 2, 3}}, 5)}}),
         "the \"data\" chunk holds 1 of its 5 colours"},
        {"RIFF: 300 colours, 1 there", RiffFile({{"data", LogPalette({{1, 2, 3}}, 300)}}),
         "the \"data\" chunk holds 1 of its 300 colours"},
        {"RIFF: no colours", RiffFile({{"data", LogPalette({}, 0)}}),
         "the \"data\" chunk holds no colours"},
        {"RIFF: another version", RiffFile({{"data", LogPalette({{1, 2, 3}}, 1, 0x0400)}}),
         "palette version 1024, expected 768 (0x0300)"},
        {"RIFF: data too short for its count", RiffFile({{"data", {0, 3}}}),
         "the \"data\" chunk is too short for its version and count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Palette6 palette{};
        std::string error;
        EXPECT_FALSE(DecodePalette(c.bytes, palette, error)) << Dump(c.bytes);
        EXPECT_EQ(error, c.message);
    }
}

// Every reader counts all the colours a file holds: past 256 the palette is refused saying
// how many, and with --first-256 is the first 256 of them.
TEST(PaletteReaders, CountEveryColourAndTakeTheFirst256) {
    constexpr int count = 300;
    auto red = [](int i) { return i & 255; };
    // Shifts run left to right, so this is 0 for the first 256 colours and 64 for the 44 after
    // them. Red starts again at 0 there, and green is what tells colour 256 from colour 0 if a
    // reader took the wrong ones.
    auto green = [](int i) { return i >> 8 << 6; };
    const int blue = 7;
    std::string gimp = "GIMP Palette\n", hex, paintNet = ";paint.net Palette File\n";
    // JASC-PAL states its number of colours in the third line, which must agree with the rows
    // added below.
    std::string jasc = "JASC-PAL\n0100\n" + std::to_string(count) + "\n";
    std::vector<std::vector<uint8_t>> aseBlocks;
    std::vector<AcoColour> aco;
    std::vector<std::array<uint8_t, 3>> riff;
    std::vector<uint8_t> strip;
    char line[32];
    for (int i = 0; i < count; ++i) {
        // The 7 is the value of blue written out; the two have to change together.
        const std::string rgb = std::to_string(red(i)) + " " + std::to_string(green(i)) + " 7";
        gimp += rgb + " c\n";
        jasc += rgb + "\n";
        std::snprintf(line, sizeof line, "%02x%02x%02x\n", red(i), green(i), blue);
        hex += line;
        // Reuses the hex line just formatted, with a full alpha put before it, so it must come
        // after the snprintf.
        paintNet += std::string("ff") + line;
        aseBlocks.push_back(AseColour("RGB ", {red(i) / 255.0f, green(i) / 255.0f, blue / 255.0f}));
        // Multiplying by 257 repeats a byte in both halves of 16 bits, so 255 becomes 65535 and 43
        // becomes 0x2B2B, and the full range is covered evenly.
        aco.push_back({0, uint16_t(red(i) * 257), uint16_t(green(i) * 257), blue * 257, 0});
        riff.push_back({uint8_t(red(i)), uint8_t(green(i)), blue});
        strip.insert(strip.end(), {uint8_t(red(i)), uint8_t(green(i)), blue});
    }
    Palette6 first256{};
    for (int i = 0; i < 256; ++i) {
        // The expected values drop the low two bits as the readers do: red 255 gives 63, and blue
        // 7 gives 1.
        first256[size_t(3 * i)] = uint8_t(red(i) >> 2);
        first256[size_t(3 * i + 1)] = uint8_t(green(i) >> 2);
        first256[size_t(3 * i + 2)] = blue >> 2;
    }
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"GIMP", Bytes(gimp)},
        {"JASC-PAL", Bytes(jasc)},
        {"hex", Bytes(hex)},
        {"Paint.NET", Bytes(paintNet)},
        {"ASE", AseFile(aseBlocks)},
        {"ACO", AcoFile(aco)},
        {"RIFF", RiffFile({{"data", LogPalette(riff)}})},
        {"PNG strip", EncodeTestPng(count, 1, PNG_COLOR_TYPE_RGB, 8, strip)},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        Palette6 palette{};
        std::string error;
        // The short form of DecodePalette is the strict one and refuses the file; the form with
        // true below stands for --first-256.
        EXPECT_FALSE(DecodePalette(bytes, palette, error));
        EXPECT_EQ(error, "300 colours, more than the 256 of a palette; --first-256 takes the "
                         "first 256");
        PaletteRead read;
        ASSERT_TRUE(DecodePalette(bytes, true, read, error)) << error;
        // The count stays 300 although 256 entries are kept, so a caller can tell that colours
        // were left out.
        EXPECT_EQ(read.colours, count);
        EXPECT_EQ(read.palette, first256);
    }
}

// GIMP's own palettes read as they always have: every row up to 256, the rest black; the
// two longer ones refused saying how many colours they hold, and read up to 256 with
// --first-256.
TEST(GimpPalette, ReadsGimpsOwnPalettes) {
    const std::filesystem::path folder = "/usr/share/gimp/2.0/palettes";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "GIMP's palettes are not installed (Debian: gimp-data); check skipped";
    // Counts the palettes that got through all the checks, for the minimum at the end.
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".gpl")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path());
        Palette6 wanted{};
        int colours = 0;
        // A small parser independent of the one under test. A row counts when it starts with three
        // numbers, so the header, "Name:" and "Columns:" lines drop out by themselves, and
        // whatever follows the numbers is ignored.
        for (std::string line; std::getline(in, line);) {
            int r, g, b;
            if (line.empty() || line[0] == '#' ||
                std::sscanf(line.c_str(), "%d %d %d", &r, &g, &b) != 3)
                continue;
            // The count goes up for every row, even those past 256 that are not stored, because
            // the refusal message needs the true total.
            if (colours++ >= 256)
                continue;
            // colours has already been raised, so the first row finds it at 1 and fills entries 0,
            // 1 and 2.
            wanted[size_t(3 * colours - 3)] = uint8_t(r >> 2);
            wanted[size_t(3 * colours - 2)] = uint8_t(g >> 2);
            wanted[size_t(3 * colours - 1)] = uint8_t(b >> 2);
        }
        // Without this, a file in which the parser above found no row would be compared with an
        // all-black palette.
        ASSERT_GT(colours, 0);
        Palette6 palette{};
        std::string error;
        const std::vector<uint8_t> bytes = ReadBytes(entry.path().string());
        EXPECT_EQ(DetectPaletteFormat(bytes), PaletteFormat::Gimp);
        if (colours > 256) {
            EXPECT_FALSE(DecodePalette(bytes, palette, error));
            EXPECT_EQ(error, std::to_string(colours) +
                                 " colours, more than the 256 of a palette; --first-256 takes "
                                 "the first 256");
        }
        // Run for short palettes too: with 256 colours or fewer the option changes nothing, so one
        // comparison serves both kinds.
        PaletteRead first256;
        ASSERT_TRUE(DecodePalette(bytes, true, first256, error)) << error;
        EXPECT_EQ(first256.palette, wanted);
        EXPECT_EQ(first256.colours, colours);
        ++read;
    }
    // Keeps a folder that exists but holds few or no palettes from passing as a success.
    EXPECT_GE(read, 30);
}
