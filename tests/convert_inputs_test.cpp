// What the converter takes as a palette and what it refuses, run as the real tool: files of
// no known format, files that break their format's rules, the forms other programs write,
// palettes of more than 256 colours, and inputs without end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "convert/palette_bytes.h"
#include "convert/palette_formats.h"
#include "convert_test_files.h"

namespace {

const std::string unknownFormats =
    " bytes in none of the palette formats read: raw (768 bytes of 0-63), 8-bit colour "
    "table (768 bytes, or 772 as .act), GIMP, JASC-PAL, RIFF, .hex, Paint.NET, .ase, .aco, PNG";

// A Photoshop swatch file of these 16-bit RGB colours: a version 1 part, then version 2.
std::vector<uint8_t> AcoFile(const std::vector<std::array<uint16_t, 3>>& colours) {
    std::vector<uint8_t> file;
    for (uint32_t version = 1; version <= 2; ++version) {
        PutBig16(file, version);
        PutBig16(file, uint32_t(colours.size()));
        for (const auto& c : colours) {
            for (const uint16_t v : {uint16_t(0), c[0], c[1], c[2], uint16_t(0)})
                PutBig16(file, v);
            if (version == 2) {
                PutBig32(file, 2);
                PutUtf16Name(file, "c");
            }
        }
    }
    return file;
}

// A palette of count colours, entry i of 8-bit components (i, 255 - i, i * 7), as GIMP
// writes it.
std::string GimpFile(int count) {
    std::string text = "GIMP Palette\nName: many\n#\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(i % 256) + " " + std::to_string(255 - i % 256) + " " +
                std::to_string(i * 7 % 256) + "\tcolour\n";
    return text;
}

Palette6 GimpFileEntries(int count) {
    Palette6 palette{};
    for (int i = 0; i < count && i < 256; ++i) {
        palette[size_t(3 * i)] = uint8_t(i >> 2);
        palette[size_t(3 * i + 1)] = uint8_t((255 - i) >> 2);
        palette[size_t(3 * i + 2)] = uint8_t(i * 7 % 256 >> 2);
    }
    return palette;
}

} // namespace

// Each refused with one line and status 1, nothing written: files of no known format, and
// files that begin as a format and then break its rules, refused as that format.
TEST(ConvertInputs, WhatIsNoPaletteIsRefusedSayingWhy) {
    std::mt19937 random(5);
    std::vector<uint8_t> noise(500);
    for (uint8_t& byte : noise)
        byte = uint8_t(random());
    noise[0] = 0xA5;
    std::string hex768;
    for (int i = 0; i < 108; ++i)
        hex768 += i == 5 ? "a0b0c\n" : "a0b0c0\n";
    hex768 += std::string(768 - hex768.size() - 1, '\n') + "\n";
    std::vector<uint8_t> act772(772, 200);
    act772[768] = 1; // a count of 300
    act772[769] = 0x2C;
    std::vector<uint8_t> acoCut = AcoFile({{65535, 0, 0}, {0, 65535, 0}, {0, 0, 65535}});
    acoCut.resize(4 + 15);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message; // none for a file of no known format
    };
    const Case cases[] = {
        {"an empty file", {}, ""},
        {"500 random bytes", noise, ""},
        {"a README", Bytes("# Tesselcraft\n\nA pixel editor for one 20x20 tile.\n"), ""},
        {"JavaScript", Bytes("// the page\nconst palette = [0, 0, 0];\n"), ""},
        {"a raw palette a byte short", std::vector<uint8_t>(767, 7), ""},
        {"a raw palette a byte long", std::vector<uint8_t>(769, 7), ""},
        {"a picture file", PatternPicture(0), ""},
        {"772 bytes whose last four are no count and index", act772, ""},
        {"a hex file of 768 bytes with one bad line", Bytes(hex768),
         "line 6: expected RRGGBB, six hex digits (a # or 0x before them allowed)"},
        {"a swatch file of 60000 colours cut short",
         {0, 1, 0xEA, 0x60},
         "the file ends after 0 of its 60000 colours"},
        {"a swatch file of no colours", {0, 1, 0, 0}, "the swatch file holds no colours"},
        {"a swatch file cut short in its second colour", acoCut,
         "the file ends after 1 of its 3 colours"},
        {"a GIMP palette of CR line ends with a bad row",
         Bytes("GIMP Palette\rName: x\r1 2 3\r4 5\r"),
         "line 4: expected \"R G B name\", each of R, G and B 0-255"},
        {"a Paint.NET palette with a bad row", Bytes(";paint.net Palette File\r\nFF00\r\n"),
         "line 2: expected AARRGGBB, eight hex digits"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = MakeScratchFolder() + "/" + std::to_string(index++);
        std::filesystem::create_directories(folder);
        WriteBytes(folder + "/in", c.bytes);
        const std::string message =
            c.message.empty() ? std::to_string(c.bytes.size()) + unknownFormats : c.message;
        ExpectRefusedLeavingFolderAsItWas(folder, {"palette", "in", "out.gpl"}, 1,
                                          "in: " + message);
    }
}

// The forms other programs write, each read as the palette it is.
TEST(ConvertInputs, TakeWhatOtherProgramsWrite) {
    std::vector<uint8_t> table(768);
    Palette6 narrowed{};
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = uint8_t(i * 37 % 256);
        narrowed[i] = uint8_t(table[i] >> 2);
    }
    std::vector<uint8_t> act = table; // 16 colours, no transparent one
    act.insert(act.end(), {0, 16, 0xFF, 0xFF});
    Palette6 actEntries{};
    std::copy(narrowed.begin(), narrowed.begin() + 48, actEntries.begin());
    const std::vector<uint8_t> dark(768, 21);
    Palette6 darkEntries{};
    darkEntries.fill(21);
    // After its colours, 321 bytes of 8BIM blocks, as recent versions of Photoshop write.
    std::vector<uint8_t> photoshop = AcoFile({{65535, 0, 0}, {0, 65535, 0}, {0, 0, 65535}});
    for (const char* block : {"8BIMphry", "8BIMcsrt", "8BIMcinf"}) {
        PutChars(photoshop, block);
        PutBig32(photoshop, 95);
        photoshop.insert(photoshop.end(), 95, 0x5A);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Palette6 wanted;
    };
    const Case cases[] = {
        {"an 8-bit colour table of 768 bytes", table, narrowed},
        {"an Adobe colour table with its count and transparent index", act, actEntries},
        {"a raw palette", dark, darkEntries},
        {"Photoshop swatches with further 8BIM blocks", photoshop,
         Leading({{63, 0, 0}, {0, 63, 0}, {0, 0, 63}})},
        {"a GIMP palette of CR line ends",
         Bytes("GIMP Palette\rName: old Mac\r255 0 0 red\r0 255 0\r"),
         Leading({{63, 0, 0}, {0, 63, 0}})},
        {"a GIMP palette with its header in other case", Bytes("GIMP palette\n8 16 32\n"),
         Leading({{2, 4, 8}})},
        {"a .hex list after a # comment", Bytes("# from a palette site\n#ff0000\n00ff00\n"),
         Leading({{63, 0, 0}, {0, 63, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = MakeScratchFolder();
        WriteBytes(folder + "/in", c.bytes);
        ExpectSucceeds(RunTool(folder, {"palette", "in", "out.pal"}));
        EXPECT_EQ(ReadBytes(folder + "/out.pal"), RawBytes(c.wanted));
    }
}

// More than 256 colours: refused, saying how many; --first-256, which every command that
// reads a palette takes, leaves out the rest and says so where the output is not.
TEST(ConvertInputs, MoreThan256ColoursTakeFirst256) {
    const std::string folder = MakeScratchFolder();
    WriteText(folder + "/many.gpl", GimpFile(431));
    WriteBytes(folder + "/t.tile", PatternPicture(1));
    ToolRun run = RunTool(folder, {"palette", "many.gpl", "out.pal"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tesselcraft-convert: many.gpl: 431 colours, more than the 256 of a "
                       "palette; --first-256 takes the first 256\n");
    EXPECT_FALSE(FileExists(folder + "/out.pal"));

    run = RunTool(folder, {"palette", "many.gpl", "out.pal", "--first-256"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "many.gpl: 431 colours, the first 256 taken\n");
    EXPECT_EQ(ReadBytes(folder + "/out.pal"), RawBytes(GimpFileEntries(431)));

    run = RunTool(folder, {"png", "t.tile", "t.png", "--first-256", "--palette", "many.gpl"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "many.gpl: 431 colours, the first 256 taken\n");
    run = RunTool(folder, {"palette", "--first-256", "many.gpl", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "many.gpl: 431 colours, the first 256 taken\n");
    EXPECT_EQ(Bytes(run.out), RawBytes(GimpFileEntries(431)));

    // 256 colours are a palette as they are, with or without the option.
    WriteText(folder + "/256.gpl", GimpFile(256));
    run = RunTool(folder, {"palette", "256.gpl", "out.pal", "--first-256"});
    ExpectSucceeds(run);
    EXPECT_EQ(run.out, "");
    for (const char* command : {"png", "tile", "palette", "screen", "sheet", "split"})
        EXPECT_NE(RunTool(folder, {command, "--help"}).out.find("--first-256"), std::string::npos)
            << command;
}

// Reading stops past the most any input of its kind can need: an endless input is refused
// (or, for the formats that read only their first bytes, read that far), never read to
// the end of memory.
TEST(ConvertInputs, ReadsStopAtABound) {
    const std::string folder = MakeScratchFolder();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"palette", "/dev/zero", "out.pal"},
         1,
         "/dev/zero: more than 4 MiB, too large for a palette file"},
        {{"png", "t.tile", "out.png", "--palette", "/dev/zero"},
         1,
         "/dev/zero: more than 4 MiB, too large for a palette file"},
        {{"tile", "/dev/zero", "out.tile"}, 1, "/dev/zero: more than 16 MiB, too large for a PNG"},
        {{"split", "/dev/zero", "tiles"}, 2, "/dev/zero: more than 256 MiB, too large for a sheet"},
        {{"png", "/dev/zero", "out.png"},
         1,
         "/dev/zero: not a picture file: its header gives 0x0, a tile is 20x20"},
        {{"sheet", "out.png", "/dev/zero"},
         2,
         "/dev/zero: not a picture file: its header gives 0x0, a tile is 20x20"},
    };
    WriteBytes(folder + "/t.tile", PatternPicture(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const ToolRun run = RunTool(folder, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, "tesselcraft-convert: " + c.err + "\n");
    }
    // A screen image is its header and the data bytes it counts, here none: all black.
    ExpectSucceeds(RunTool(folder, {"screen", "/dev/zero", "black.png"}));
    EXPECT_EQ(ReadPngFile(folder + "/black.png").pixels, std::vector<uint8_t>(64000, 0));
}

// A FIFO that a writer fills without end: the tool stops reading soon after the bound and
// refuses it; the writer sees the reading end closed.
TEST(ConvertInputs, AnEndlessFifoIsRefused) {
    const std::string folder = MakeScratchFolder();
    const std::string fifo = folder + "/endless";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    void (*const pipeHandler)(int) = std::signal(SIGPIPE, SIG_IGN);
    // Stops at 64 MiB in any case, so that a tool without a bound ends too.
    constexpr size_t most = size_t(64) << 20;
    size_t written = 0;
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        const std::vector<uint8_t> chunk(65536, 'x');
        while (written < most) {
            const ssize_t put = write(fd, chunk.data(), chunk.size());
            if (put <= 0)
                break;
            written += size_t(put);
        }
        close(fd);
    });
    const ToolRun run = RunTool(folder, {"palette", "endless", "out.pal"});
    // Lets the writer go should the tool never have opened the FIFO.
    close(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    writer.join();
    std::signal(SIGPIPE, pipeHandler);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tesselcraft-convert: endless: more than 4 MiB, too large for a palette "
                       "file\n");
    EXPECT_LT(written, most);
    EXPECT_FALSE(FileExists(folder + "/out.pal"));
}
