// The real tesselcraft-convert run on files in a scratch folder.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "convert/palette_formats.h"
#include "convert/screen_image.h"
#include "convert/tile_png.h"
#include "convert_test_files.h"
#include "image/png_reader.h"

// The files are written under the scratch folder but named without it on the command line, so
// RunTool has to resolve names against that folder.
TEST(ConvertTool, TileThroughPngAndBackGivesTheSameBytes) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/t.tile", PatternPicture(3));
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    // Runs once with no palette option and once with p.pal. Both directions get the same option,
    // because the PNG stores colours by palette and the way back has to match them to the same
    // entries.
    for (const std::vector<std::string>& paletteOption :
         {std::vector<std::string>{}, std::vector<std::string>{"--palette", "p.pal"}}) {
        std::vector<std::string> toPng{"png", "t.tile", "t.png"};
        std::vector<std::string> toTile{"tile", "t.png", "back.tile"};
        toPng.insert(toPng.end(), paletteOption.begin(), paletteOption.end());
        toTile.insert(toTile.end(), paletteOption.begin(), paletteOption.end());
        ExpectSucceeds(RunTool(folder, toPng));
        ExpectSucceeds(RunTool(folder, toTile));
        // Compares the whole file, so the 4 header bytes have to be rebuilt as well as the 400
        // pixels.
        EXPECT_EQ(ReadBytes(folder + "/back.tile"), PatternPicture(3));
    }
}

TEST(ConvertTool, TilePngIsIndexedThroughThePalette) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/t.tile", PatternPicture(4));
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    // Puts the option ahead of the file names and in its = spelling, whereas the round trip above
    // has it last and as two arguments.
    ExpectSucceeds(RunTool(folder, {"png", "--palette=p.pal", "t.tile", "t.png"}));
    const PngImage image = ReadPngFile(folder + "/t.png");
    EXPECT_TRUE(image.indexed);
    ASSERT_EQ(image.width, 20);
    ASSERT_EQ(image.height, 20);
    const std::vector<uint8_t> tile = PatternPicture(4);
    // The pixels of an indexed PNG are palette positions, so they must equal the tile's bytes
    // unchanged once the 4-byte header is skipped. Which colours the palette holds is not compared
    // here.
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(tile.begin() + 4, tile.end()));
}

TEST(ConvertTool, ScaleAndRepeatLayTheTileOut) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/t.tile", PatternPicture(5));
    ExpectSucceeds(
        RunTool(folder, {"png", "t.tile", "big.png", "--scale", "2", "--repeat", "3x2"}));
    const PngImage image = ReadPngFile(folder + "/big.png");
    // 20 pixels * scale 2 * 3 columns = 120 wide, and 20 * 2 * 2 rows = 80 high. --repeat gives
    // columns first, and TileLayout takes scale, columns, rows, so 3x2 at scale 2 is {2, 3, 2}.
    ASSERT_EQ(image.width, 120);
    ASSERT_EQ(image.height, 80);
    TilePixels pixels{};
    std::string error;
    // ASSERT, because a failed decode would leave pixels zeroed and the comparison below would
    // then be against a blank tile.
    ASSERT_TRUE(DecodePictureFile(PatternPicture(5), pixels, error));
    EXPECT_EQ(image.pixels, LayOutTile(pixels, TileLayout{2, 3, 2}));
}

// Each layout through the real tool, with --layout anywhere on the line and in both
// spellings; without it, the grid.
TEST(ConvertTool, LayoutLaysTheCopiesOutAsNamed) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/t.tile", PatternPicture(8));
    TilePixels pixels{};
    std::string error;
    ASSERT_TRUE(DecodePictureFile(PatternPicture(8), pixels, error));
    // Pairs a command line with the layout it must be read as. Options left out stand at scale 1,
    // one column and one row, as in the last case, which names a layout without --repeat.
    const struct {
        std::vector<std::string> args;
        TileLayout layout;
    } cases[] = {
        {{"png", "t.tile", "out.png", "--repeat", "3x3"}, {1, 3, 3, RepeatLayout::Grid}},
        {{"png", "t.tile", "out.png", "--layout", "grid", "--repeat", "2x3"},
         {1, 2, 3, RepeatLayout::Grid}},
        {{"png", "--layout=brick", "t.tile", "out.png", "--scale", "2", "--repeat", "3x4"},
         {2, 3, 4, RepeatLayout::Brick}},
        {{"png", "t.tile", "out.png", "--repeat=4x2", "--layout", "half-drop"},
         {1, 4, 2, RepeatLayout::HalfDrop}},
        {{"png", "t.tile", "--layout", "mirror", "out.png", "--scale=3", "--repeat", "3x3"},
         {3, 3, 3, RepeatLayout::Mirror}},
        {{"png", "t.tile", "out.png", "--layout", "brick"}, {1, 1, 1, RepeatLayout::Brick}},
    };
    for (const auto& c : cases) {
        // Adds the layout's name to any failure below, since the cases share the same checks and
        // the same output name.
        SCOPED_TRACE(RepeatLayoutName(c.layout.repeat));
        ExpectSucceeds(RunTool(folder, c.args));
        const PngImage image = ReadPngFile(folder + "/out.png");
        EXPECT_TRUE(image.indexed);
        // The sizes are asserted before the pixels, so a wrong size is reported as such and not as
        // a long difference between two pixel lists.
        ASSERT_EQ(image.width, LayoutWidth(c.layout));
        ASSERT_EQ(image.height, LayoutHeight(c.layout));
        EXPECT_EQ(image.pixels, LayOutTile(pixels, c.layout));
    }
}

TEST(ConvertTool, ColourPngTakesTheNearestPaletteColours) {
    const std::string folder = MakeScratchFolder();
    const Palette6 palette = DistinctPalette();
    const std::vector<uint8_t> tile = PatternPicture(6);
    std::vector<uint8_t> rgb;
    // Starts at 4 to skip the header. A pixel value v takes the three palette bytes from v * 3, so
    // 7 reads bytes 21, 22 and 23. Flipping the lowest bit moves a component by exactly one and
    // cannot leave the byte range: 0 becomes 1, and 255 becomes 254, where adding one would wrap
    // to 0.
    for (size_t i = 4; i < tile.size(); ++i)
        for (int c = 0; c < 3; ++c) // off by one from the entry, still nearest to it
            rgb.push_back(uint8_t(WidenComponent(palette[tile[i] * 3u + unsigned(c)]) ^ 1));
    WriteBytes(folder + "/in.png", EncodeTestPng(20, 20, PNG_COLOR_TYPE_RGB, 8, rgb));
    WriteBytes(folder + "/p.pal", RawBytes(palette));
    ExpectSucceeds(RunTool(folder, {"tile", "in.png", "out.tile", "--palette", "p.pal"}));
    // Equality holds only if each of the 400 shifted colours went back to the entry it came from,
    // so the palette's entries must be far enough apart for a shift of one not to favour a
    // neighbour.
    EXPECT_EQ(ReadBytes(folder + "/out.tile"), tile);
}

TEST(ConvertTool, PalettesRoundTripThroughGimpAndJasc) {
    const std::string folder = MakeScratchFolder();
    const std::vector<uint8_t> raw = RawBytes(DistinctPalette());
    WriteBytes(folder + "/p.pal", raw);
    // The order matters, as later steps read files that earlier ones wrote. With no --format, the
    // .gpl ending selects GIMP output and .pal selects raw. The last step shows that --format wins
    // over the ending, writing raw bytes to a .gpl name, and that JASC input is recognised under a
    // .txt name.
    const std::vector<std::vector<std::string>> steps = {
        {"palette", "p.pal", "tiles.gpl"},
        {"palette", "tiles.gpl", "from-gpl.pal"},
        {"palette", "p.pal", "p.jasc", "--format", "jasc"},
        {"palette", "p.jasc", "from-jasc.pal"},
        {"palette", "tiles.gpl", "gpl-to-jasc.txt", "--format=jasc"},
        {"palette", "gpl-to-jasc.txt", "from-both.gpl", "--format", "raw"},
    };
    for (const auto& step : steps)
        ExpectSucceeds(RunTool(folder, step));
    EXPECT_EQ(ReadBytes(folder + "/from-gpl.pal"), raw);
    EXPECT_EQ(ReadBytes(folder + "/from-jasc.pal"), raw);
    // This file has passed through both text formats, raw to GIMP to JASC to raw, so a loss in
    // either would show here.
    EXPECT_EQ(ReadBytes(folder + "/from-both.gpl"), raw);
    const std::vector<uint8_t> gimp = ReadBytes(folder + "/tiles.gpl");
    // The palette's name inside the GIMP file is the output file's name without its ending, here
    // tiles from tiles.gpl.
    EXPECT_EQ(std::string(gimp.begin(), gimp.end()), EncodeGimpPalette(DistinctPalette(), "tiles"));
    const std::vector<uint8_t> jasc = ReadBytes(folder + "/p.jasc");
    EXPECT_EQ(std::string(jasc.begin(), jasc.end()), EncodeJascPalette(DistinctPalette()));
}

TEST(ConvertTool, PaletteSheetShowsEveryEntry) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    ExpectSucceeds(RunTool(folder, {"palette", "p.pal", "sheet.png"}));
    const PngImage image = ReadPngFile(folder + "/sheet.png");
    EXPECT_TRUE(image.indexed);
    // 256 entries in 16 columns and 16 rows, with swatches of 16 by 16 pixels, make 256 on each
    // side.
    ASSERT_EQ(image.width, 256);
    ASSERT_EQ(image.height, 256);
    // PaletteSheetPixels takes no palette: the sheet's pixels are entry numbers, the same for any
    // palette, and the colours are carried by the PNG's own palette.
    EXPECT_EQ(image.pixels, PaletteSheetPixels());
}

TEST(ConvertTool, ScreenImageBecomesTheScreen) {
    const std::string folder = MakeScratchFolder();
    // The last two header bytes hold the length, low byte first: 0x80 + 0x02 * 256 = 128 + 512 =
    // 640.
    std::vector<uint8_t> file{0xFD, 0x00, 0xA0, 0, 0, 0x80, 0x02}; // 640 bytes: two rows
    // 251 does not divide the row width of 320, so the second row starts at 320 % 251 = 69 and not
    // at 0. Rows swapped or repeated would therefore show.
    for (int i = 0; i < 640; ++i)
        file.push_back(uint8_t(i % 251));
    WriteBytes(folder + "/two-rows.img", file);
    ExpectSucceeds(RunTool(folder, {"screen", "two-rows.img", "screen.png"}));
    const PngImage image = ReadPngFile(folder + "/screen.png");
    EXPECT_TRUE(image.indexed);
    // The output has the full screen size although the file fills only two rows; the expected
    // content of the other rows comes from DecodeScreenImage.
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    std::vector<uint8_t> screen;
    std::string error;
    ASSERT_TRUE(DecodeScreenImage(file, screen, error));
    EXPECT_EQ(image.pixels, screen);
}

TEST(ConvertTool, ReplacesAnExistingOutputWholeAndLeavesNoTemporaryFile) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/t.tile", PatternPicture(7));
    ExpectSucceeds(RunTool(folder, {"png", "t.tile", "t.png"}));
    // The old output is longer than the 404 bytes that replace it, so writing over it without
    // cutting it short would leave a tail of 0xAA bytes.
    WriteBytes(folder + "/out.tile", std::vector<uint8_t>(1000, 0xAA));
    ExpectSucceeds(RunTool(folder, {"tile", "t.png", "out.tile"}));
    EXPECT_EQ(ReadBytes(folder + "/out.tile"), PatternPicture(7));
    // The exact list of names catches a temporary file left beside the output as well as a missing
    // input.
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"out.tile", "t.png", "t.tile"}));
}

TEST(ConvertTool, HelpAndVersion) {
    const std::string folder = MakeScratchFolder();
    // The second member is only the start of the expected output, so the version test fixes the
    // leading 1. and leaves the rest of the number free. Asking for help wins over the other
    // arguments: a, b and t.tile do not exist in the folder, and the run still succeeds.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--help"}, "usage: tesselcraft-convert COMMAND"},
        {{"-h"}, "usage: tesselcraft-convert COMMAND"},
        {{"png", "--help"}, "usage: tesselcraft-convert png TILE OUT.png"},
        {{"tile", "a", "b", "--help"}, "usage: tesselcraft-convert tile IN.png OUT"},
        {{"palette", "-h"}, "usage: tesselcraft-convert palette IN OUT"},
        {{"screen", "--help"}, "usage: tesselcraft-convert screen IMAGE OUT.png"},
        {{"gif", "--help"}, "usage: tesselcraft-convert gif TILE OUT.gif --palette PAL"},
        {{"frames", "t.tile", "--help"},
         "usage: tesselcraft-convert frames TILE OUT.png --palette PAL"},
        {{"--version"}, "tesselcraft-convert 1."},
    };
    for (const auto& [args, start] : cases) {
        const ToolRun run = RunTool(folder, args);
        EXPECT_EQ(run.status, 0) << args[0];
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // output begins with the text.
        EXPECT_EQ(run.out.rfind(start, 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
    const std::string pngHelp = RunTool(folder, {"png", "--help"}).out;
    EXPECT_NE(pngHelp.find("[--layout grid|brick|half-drop|mirror]"), pngHelp.npos) << pngHelp;
    // The general help shortens the option to a placeholder, while the help of the png command
    // spells out the four names.
    EXPECT_NE(RunTool(folder, {"--help"}).out.find("[--layout L]"), std::string::npos);
    // The folder began empty and none of these runs may write to it.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{});
}

// Every failure: its status, its one line on standard error, and no file in the folder
// created, changed or removed, an output that was there before included.
TEST(ConvertTool, FailuresSayWhyOnOneLineAndTouchNoFile) {
    const std::vector<uint8_t> png =
        EncodeTestPng(20, 20, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(400, 9));
    std::vector<uint8_t> rgb;
    // Makes 400 different colours by splitting i over two components: 300 becomes (44, 1, 0),
    // which differs from 44 as (44, 0, 0). That is more than the 256 entries a palette can hold.
    for (int i = 0; i < 400; ++i)
        rgb.insert(rgb.end(), {uint8_t(i), uint8_t(i >> 8), 0});
    const std::vector<uint8_t> manyColours = EncodeTestPng(20, 20, PNG_COLOR_TYPE_RGB, 8, rgb);
    // The message is the text expected for the failure, without anything that the checking helper
    // may add around it.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string seeHelp = " (see tesselcraft-convert --help)";
    const std::string seePng = " (see tesselcraft-convert png --help)";
    // Status 2 marks a command line that is wrong in itself, and its message ends by pointing to
    // the help. Status 1 marks trouble with a file, and its message starts with the file's name.
    // The size limit counts as the first kind, as it follows from the options alone: 20 * 32
    // columns * scale 32 = 20480. A line break in a name is printed as \x0A, which keeps the
    // message on one line.
    const Case cases[] = {
        {{}, 2, "no command given" + seeHelp},
        {{"frob"}, 2, "unknown command frob" + seeHelp},
        {{"--frob"}, 2, "unknown option --frob" + seeHelp},
        {{"png", "t.tile"}, 2, "png: expected TILE and OUT.png, got 1 names" + seePng},
        {{"tile", "a", "b", "c"},
         2,
         "tile: expected IN.png and OUT, got 3 names (see tesselcraft-convert tile --help)"},
        {{"png", "t.tile", "out", "--format", "gpl"}, 2, "png: unknown option --format" + seePng},
        {{"png", "t.tile", "out", "--scale"}, 2, "png: --scale needs a value" + seePng},
        {{"png", "t.tile", "out", "--scale", "2", "--scale=3"},
         2,
         "png: --scale is given twice" + seePng},
        {{"png", "t.tile", "out", "--scale", "0"},
         2,
         "png: --scale takes a whole number from 1 to 32, not \"0\"" + seePng},
        {{"png", "t.tile", "out", "--scale", "2.5"},
         2,
         "png: --scale takes a whole number from 1 to 32, not \"2.5\"" + seePng},
        {{"png", "t.tile", "out", "--repeat", "3"},
         2,
         "png: --repeat takes COLUMNSxROWS, each 1 to 32, such as 3x3, not \"3\"" + seePng},
        {{"png", "t.tile", "out", "--repeat", "0x2"},
         2,
         "png: --repeat takes COLUMNSxROWS, each 1 to 32, such as 3x3, not \"0x2\"" + seePng},
        {{"png", "t.tile", "out", "--layout", "bricks"},
         2,
         "png: --layout takes grid, brick, half-drop or mirror, not \"bricks\"" + seePng},
        {{"png", "t.tile", "out", "--layout=Mirror"},
         2,
         "png: --layout takes grid, brick, half-drop or mirror, not \"Mirror\"" + seePng},
        {{"png", "t.tile", "out", "--layout="},
         2,
         "png: --layout takes grid, brick, half-drop or mirror, not \"\"" + seePng},
        {{"png", "t.tile", "out", "--layout"}, 2, "png: --layout needs a value" + seePng},
        {{"png", "t.tile", "out", "--layout", "grid", "--layout", "brick"},
         2,
         "png: --layout is given twice" + seePng},
        {{"tile", "t.png", "out", "--layout", "grid"},
         2,
         "tile: unknown option --layout (see tesselcraft-convert tile --help)"},
        {{"png", "t.tile", "out", "--repeat", "32x1", "--scale", "32"},
         2,
         "png: the image would be 20480x640 pixels, more than 8192 on a side" + seePng},
        {{"palette", "p.pal", "out", "--format", "bmp"},
         2,
         "palette: --format takes raw, gpl, jasc, png, hex, paintnet, ase, aco or riff, not "
         "\"bmp\" (see tesselcraft-convert palette --help)"},
        {{"png", "missing.tile", "out"}, 1, "missing.tile: No such file or directory"},
        {{"png", "sub", "out"}, 1, "sub: Is a directory"},
        {{"png", "wide.tile", "out"},
         1,
         "wide.tile: not a picture file: its header gives 32x20, a tile is 20x20"},
        {{"png", "t.tile", "out", "--palette", "missing.gpl"},
         1,
         "missing.gpl: No such file or directory"},
        {{"png", "t.tile", "out", "--palette", "bad.gpl"},
         1,
         "bad.gpl: line 2: expected \"R G B name\", each of R, G and B 0-255"},
        {{"tile", "t.tile", "out"}, 1, "t.tile: not a PNG file"},
        {{"tile", "big.png", "out"}, 1, "big.png: the image is 40x20, a tile is 20x20"},
        {{"tile", "cut.png", "out"}, 1, "cut.png: malformed PNG: the file ends too early"},
        {{"tile", "t.png", "out", "--palette", "bad.jasc"},
         1,
         "bad.jasc: the file ends after 1 of its 2 colours"},
        {{"palette", "bad.jasc", "out.gpl"}, 1, "bad.jasc: the file ends after 1 of its 2 colours"},
        {{"palette", "many.png", "out"},
         1,
         "many.png: 400 colours, more than the 256 of a palette; --first-256 takes the first "
         "256"},
        {{"screen", "short.img", "out"},
         1,
         "short.img: not a screen image: 5 bytes, too short for its 7-byte header"},
        {{"screen", "lacking.img", "out"},
         1,
         "lacking.img: the header gives 320 data bytes, the file holds 3"},
        {{"png", "t.tile", "t.tile"},
         1,
         "t.tile: is the input t.tile; give the output another name"},
        {{"palette", "p.pal", "./p.pal"},
         1,
         "./p.pal: is the input p.pal; give the output another name"},
        {{"png", "t.tile", "p.pal", "--palette", "p.pal"},
         1,
         "p.pal: is the input p.pal; give the output another name"},
        {{"palette", "new\nline.pal", "out"}, 1, "new\\x0Aline.pal: No such file or directory"},
        {{"png", "t.tile", "nowhere/out.png"}, 1, "nowhere/out.png: No such file or directory"},
        {{"png", "t.tile", "sub"}, 1, "sub: Is a directory"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A fresh numbered folder for each case, so whatever one run did cannot hide or cause a
        // difference in the next.
        const std::string folder = MakeScratchFolder() + "/" + std::to_string(index++);
        // Creates the numbered folder along with sub, so this has to come before the files are
        // written. sub serves as a directory given where a file is expected, once as input and
        // once as output.
        std::filesystem::create_directories(folder + "/sub");
        WriteBytes(folder + "/t.tile", PatternPicture(1));
        WriteBytes(folder + "/t.png", png);
        // 256 entries of 3 bytes make 768, so p.pal is a complete raw palette and the cases that
        // use it fail for another reason.
        WriteBytes(folder + "/p.pal", std::vector<uint8_t>(768, 21));
        // Width and height are two bytes each, low byte first, giving 32 and 20. No pixels follow,
        // yet the expected message is about the size, so the header has to be judged first.
        WriteBytes(folder + "/wide.tile", {32, 0, 20, 0});
        WriteText(folder + "/bad.gpl", "GIMP Palette\n0 0\n");
        // Announces 2 colours and gives one.
        WriteText(folder + "/bad.jasc", "JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n");
        WriteBytes(folder + "/big.png",
                   EncodeTestPng(40, 20, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(800, 9)));
        // A PNG ends with a 12-byte IEND chunk, so dropping 20 bytes removes that and the last 8
        // bytes of the chunk before it.
        WriteBytes(folder + "/cut.png", std::vector<uint8_t>(png.begin(), png.end() - 20));
        WriteBytes(folder + "/many.png", manyColours);
        // Breaks off after 5 bytes, before the length field of the 7-byte header.
        WriteBytes(folder + "/short.img", {0xFD, 0, 0xA0, 0, 0});
        // Here the header is complete and gives 0x40 + 0x01 * 256 = 320 data bytes, but only 3
        // follow.
        WriteBytes(folder + "/lacking.img", {0xFD, 0, 0xA0, 0, 0, 0x40, 0x01, 1, 2, 3});
        // Cases that write to out find this file already there, so a run that emptied its output
        // before checking the input would be caught.
        WriteText(folder + "/out", "the output of an earlier run\n");
        SCOPED_TRACE(c.message);
        ExpectRefusedLeavingFolderAsItWas(folder, c.args, c.status, c.message);
    }
}

// The PNGs as a standard decoder sees them: size, mode, palette and pixels.
TEST(ConvertTool, PngsOpenInAStandardDecoder) {
    const std::string python = PythonWithPil();
    // Without the decoder the test is reported as skipped and not as passed, since nothing below
    // could be checked.
    if (python.empty())
        GTEST_SKIP() << "no Python with PIL installed (Debian: python3-pil); decoder check skipped";
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/t.tile", PatternPicture(2));
    // The length is again low byte first: 0xFA * 256 = 64000, which is 320 * 200, a full screen.
    std::vector<uint8_t> screen{0xFD, 0, 0xA0, 0, 0, 0x00, 0xFA}; // 64,000 bytes
    // Each pixel holds its row number, 0 to 199, which fits a byte. The bottom right pixel must
    // therefore read 199.
    for (int i = 0; i < 64000; ++i)
        screen.push_back(uint8_t(i / 320));
    WriteBytes(folder + "/s.img", screen);
    // No palette is given, so the PNG carries the default one, whose entry 40 the script checks.
    // The size is 20 * 3 * 2 = 120 on each side.
    ExpectSucceeds(RunTool(folder, {"png", "t.tile", "t.png", "--repeat", "3x3", "--scale", "2"}));
    ExpectSucceeds(
        RunTool(folder, {"png", "t.tile", "brick.png", "--repeat=3x3", "--layout=brick"}));
    const Palette6 palette = DistinctPalette();
    WriteBytes(folder + "/p.pal", RawBytes(palette));
    ExpectSucceeds(RunTool(folder, {"palette", "p.pal", "sheet.png"}));
    ExpectSucceeds(RunTool(folder, {"screen", "s.img", "s.png"}));
    // Picture byte 4 + 20*y + x is pixel (x, y); the default palette's entry 40 is
    // bright red.
    const std::string program =
        "from PIL import Image\n"
        "tile = open('" +
        folder +
        "/t.tile', 'rb').read()\n"
        "t = Image.open('" +
        folder +
        "/t.png'); t.load()\n"
        "print(t.format, t.size, t.mode)\n"
        "ok = all(t.getpixel((x, y)) == tile[4 + 20 * (y // 2 % 20) + x // 2 % 20]\n"
        "         for y in range(120) for x in range(120))\n"
        "print('tile pixels', ok)\n"
        "print('entry 40', t.getpalette()[120:123])\n"
        "b = Image.open('" +
        folder +
        "/brick.png'); b.load()\n"
        "ok = all(b.getpixel((x, y)) == tile[4 + 20 * (y % 20) + (x - 10 * (y // 20)) % 20]\n"
        "         for y in range(60) for x in range(60))\n"
        "print('brick pixels', b.size, ok)\n"
        "s = Image.open('" +
        folder +
        "/sheet.png'); s.load()\n"
        "print(s.format, s.size, s.mode, s.getpixel((16 * 5 + 3, 16 * 2 + 15)))\n"
        "print('swatch 37', s.convert('RGB').getpixel((16 * 5, 16 * 2)))\n"
        "v = Image.open('" +
        folder +
        "/s.png'); v.load()\n"
        "print(v.format, v.size, v.mode, v.getpixel((0, 0)), v.getpixel((319, 199)))\n";
    // Swatch 37 of the sheet: entry 37 of the palette, widened.
    std::string swatch = "(";
    // Entry 37 starts at byte 37 * 3 = 111. The separators build the text that Python prints for a
    // tuple, such as (1, 2, 3).
    for (int c = 0; c < 3; ++c)
        swatch += std::to_string(WidenComponent(palette[size_t(111 + c)])) + (c < 2 ? ", " : ")");
    // The expected lines follow the script's print calls in order. Mode P means that the decoder
    // sees an indexed image, so getpixel returns an entry number and not a colour; only the swatch
    // line converts to RGB first.
    EXPECT_EQ(RunPython(python, program, folder), "PNG (120, 120) P\n"
                                                  "tile pixels True\n"
                                                  "entry 40 [255, 0, 0]\n"
                                                  "brick pixels (60, 60) True\n"
                                                  "PNG (256, 256) P 37\n"
                                                  "swatch 37 " +
                                                      swatch +
                                                      "\n"
                                                      "PNG (320, 200) P 0 199\n");
}
