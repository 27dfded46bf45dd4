// Where the converter's outputs go: through links to their targets, straight into FIFOs and
// devices, to standard output for "-", with their permission bits kept, and under any name
// a file can have, each one reading back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "convert/palette_formats.h"
#include "convert/screen_image.h"
#include "convert_test_files.h"

namespace fs = std::filesystem;

namespace {

mode_t PermissionBits(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// What a link says, or "" for anything else.
std::string LinkText(const std::string& path) {
    return fs::is_symlink(fs::symlink_status(path)) ? fs::read_symlink(path).string() : "";
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A FIFO of the folder and a thread that reads all that is written into it. The test holds
// it open for writing as well, so that the reader waits for the tool, and lets go once the
// tool has ended: then the reader sees the end, whether the tool wrote into the FIFO or not.
class FifoReader {
  public:
    explicit FifoReader(const std::string& path) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
        held = open(path.c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_GE(held, 0);
        reader = std::thread([this, path] {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            uint8_t chunk[4096];
            for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
                received.insert(received.end(), chunk, chunk + got);
            close(fd);
        });
    }
    // What came through, once the tool has ended.
    std::vector<uint8_t> Received() {
        close(held);
        reader.join();
        return received;
    }

  private:
    int held = -1;
    std::thread reader;
    std::vector<uint8_t> received;
};

} // namespace

// A link to a file in another folder: the file there is replaced, the link stays a link,
// and nothing is left beside either; a link to no file yet makes that file.
TEST(ConvertOutputs, ALinkIsFollowedAndItsTargetReplaced) {
    const std::string folder = MakeScratchFolder();
    fs::create_directories(folder + "/art");
    fs::create_directories(folder + "/work");
    WriteBytes(folder + "/t.tile", PatternPicture(2));
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    WriteText(folder + "/art/real.png", "an older picture");
    fs::permissions(folder + "/art/real.png", fs::perms(0640));
    fs::create_symlink("../art/real.png", folder + "/work/out.png");
    fs::create_symlink("../art/made.gpl", folder + "/work/new.gpl");
    fs::create_symlink("new.gpl", folder + "/work/chain.gpl");

    ExpectSucceeds(RunTool(folder, {"png", "t.tile", "work/out.png"}));
    ExpectSucceeds(RunTool(folder, {"palette", "p.pal", "work/chain.gpl"}));

    const std::vector<uint8_t> tile = PatternPicture(2);
    EXPECT_EQ(ReadPngFile(folder + "/art/real.png").pixels,
              std::vector<uint8_t>(tile.begin() + 4, tile.end()));
    EXPECT_EQ(PermissionBits(folder + "/art/real.png"), 0640u);
    EXPECT_EQ(Text(ReadBytes(folder + "/art/made.gpl")),
              EncodeGimpPalette(DistinctPalette(), "chain")); // named as the user named it
    EXPECT_EQ(LinkText(folder + "/work/out.png"), "../art/real.png");
    EXPECT_EQ(LinkText(folder + "/work/new.gpl"), "../art/made.gpl");
    EXPECT_EQ(LinkText(folder + "/work/chain.gpl"), "new.gpl");
    EXPECT_EQ(FolderEntries(folder + "/art"), (std::vector<std::string>{"made.gpl", "real.png"}));
    EXPECT_EQ(FolderEntries(folder + "/work"),
              (std::vector<std::string>{"chain.gpl", "new.gpl", "out.png"}));
}

// A FIFO gets the bytes as they are written, and stays a FIFO; with a sheet and its
// tileset, the sheet is a file and the tileset goes into the FIFO.
TEST(ConvertOutputs, AFifoIsWrittenStraightThrough) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    const std::vector<std::string> tiles = WriteTiles(folder, 2);
    {
        FifoReader fifo(folder + "/pipe");
        ExpectSucceeds(RunTool(folder, {"palette", "p.pal", "pipe", "--format", "gpl"}));
        EXPECT_EQ(Text(fifo.Received()), EncodeGimpPalette(DistinctPalette(), "pipe"));
    }
    {
        FifoReader fifo(folder + "/pipe.tsx");
        const ToolRun run =
            RunTool(folder, {"sheet", "s.png", tiles[0], tiles[1], "--tsx", "pipe.tsx"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(Text(fifo.Received()).find("<image source=\"s.png\" width=\"40\""),
                  std::string::npos);
        EXPECT_EQ(ReadPngFile(folder + "/s.png").width, 40);
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder + "/pipe")));
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"p.pal", "pipe", "pipe.tsx", "s.png",
                                                               "t0.tile", "t1.tile"}));
}

// A character device, here a null device made in the test's own folder, is written into
// and stays the device it was.
TEST(ConvertOutputs, ADeviceIsWrittenIntoAndKept) {
    const std::string folder = MakeScratchFolder();
    const std::string device = folder + "/null";
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here; check skipped";
    const int fd = open(device.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "the test folder does not open devices; check skipped";
    close(fd);
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    WriteBytes(folder + "/t.tile", PatternPicture(1));
    ExpectSucceeds(RunTool(folder, {"palette", "p.pal", "null", "--format", "ase"}));
    ExpectSucceeds(RunTool(folder, {"png", "t.tile", "null"}));
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(device)));
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"null", "p.pal", "t.tile"}));
}

// "-" is standard output for every command of one output, the sheet's figures then going
// to standard error; no file named "-" is made.
TEST(ConvertOutputs, DashIsStandardOutput) {
    const std::string folder = MakeScratchFolder();
    const Palette6 palette = DistinctPalette();
    WriteBytes(folder + "/p.pal", RawBytes(palette));
    WriteBytes(folder + "/t.tile", PatternPicture(3));
    std::vector<uint8_t> screen{0xFD, 0, 0xA0, 0, 0, 0x40, 0x01};
    for (int i = 0; i < 320; ++i)
        screen.push_back(uint8_t(i));
    WriteBytes(folder + "/s.img", screen);
    const std::vector<std::string> tiles = WriteTiles(folder, 2);
    const std::vector<uint8_t> tile = PatternPicture(3);
    const std::vector<uint8_t> tilePixels(tile.begin() + 4, tile.end());

    ToolRun run = RunTool(folder, {"palette", "p.pal", "-", "--format", "gpl"});
    ExpectSucceeds(run);
    EXPECT_EQ(run.out, EncodeGimpPalette(palette, "p")); // named for the input
    run = RunTool(folder, {"palette", "p.pal", "-"});
    ExpectSucceeds(run);
    EXPECT_EQ(Bytes(run.out), RawBytes(palette));

    run = RunTool(folder, {"png", "t.tile", "-"});
    ExpectSucceeds(run);
    PngImage image;
    std::string error;
    ASSERT_TRUE(DecodePng(Bytes(run.out), image, error)) << error;
    EXPECT_EQ(image.pixels, tilePixels);

    WriteBytes(folder + "/t.png", EncodeTestPng(20, 20, PNG_COLOR_TYPE_PALETTE, 8, tilePixels,
                                                std::vector<uint8_t>(768, 0)));
    run = RunTool(folder, {"tile", "t.png", "-"});
    ExpectSucceeds(run);
    EXPECT_EQ(Bytes(run.out), tile);

    run = RunTool(folder, {"screen", "s.img", "-"});
    ExpectSucceeds(run);
    ASSERT_TRUE(DecodePng(Bytes(run.out), image, error)) << error;
    EXPECT_EQ(image.width, ScreenImageWidth);

    run = RunTool(folder, {"sheet", "-", tiles[0], tiles[1]});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(DecodePng(Bytes(run.out), image, error)) << error;
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(run.err, "standard output: 40x20 pixels\n"
                       "tiles 2, columns 2, rows 1\n"
                       "tile size 20x20, margin 0, spacing 0\n");
    EXPECT_FALSE(FileExists(folder + "/-"));
}

// An existing output keeps its permission bits, a file made anew gets those the umask
// leaves; the same for a sheet and its tileset, staged together.
TEST(ConvertOutputs, AnExistingOutputKeepsItsPermissionBits) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    const std::vector<std::string> tiles = WriteTiles(folder, 1);
    for (const mode_t mode : {0600u, 0640u, 0604u, 0755u}) {
        SCOPED_TRACE(mode);
        for (const char* name : {"out.gpl", "s.png", "s.tsx"}) {
            WriteText(folder + "/" + name, "older");
            ASSERT_EQ(chmod((folder + "/" + name).c_str(), mode), 0);
        }
        ExpectSucceeds(RunTool(folder, {"palette", "p.pal", "out.gpl"}));
        ASSERT_EQ(RunTool(folder, {"sheet", "s.png", tiles[0], "--tsx", "s.tsx"}).status, 0);
        for (const char* name : {"out.gpl", "s.png", "s.tsx"})
            EXPECT_EQ(PermissionBits(folder + "/" + name), mode) << name;
    }
    const mode_t umaskBefore = umask(0);
    for (const auto& [mask, wanted] : {std::pair{mode_t(022), 0644u}, {mode_t(077), 0600u}}) {
        umask(mask);
        fs::remove(folder + "/new.gpl");
        ExpectSucceeds(RunTool(folder, {"palette", "p.pal", "new.gpl"}));
        EXPECT_EQ(PermissionBits(folder + "/new.gpl"), wanted);
    }
    umask(umaskBefore);
}

// An output that would write over an input is refused under every name: a link to it,
// standard output open on it, a link to the other output; an input named "-" is a file.
TEST(ConvertOutputs, AnOutputThatLeadsToAnInputIsRefused) {
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    const std::vector<std::string> tiles = WriteTiles(folder, 1);
    fs::create_symlink("p.pal", folder + "/link.pal");
    fs::create_symlink("s.png", folder + "/s.tsx");
    const auto before = FolderSnapshot(folder);

    ToolRun run = RunTool(folder, {"palette", "p.pal", "link.pal"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "tesselcraft-convert: link.pal: is the input p.pal; give the output another name\n");
    run = RunToolWritingInto(folder, {"palette", "p.pal", "-", "--format", "hex"}, "p.pal");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tesselcraft-convert: standard output: is the input p.pal; give the "
                       "output another name\n");
    run = RunTool(folder, {"sheet", "s.png", tiles[0], "--tsx", "s.tsx"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tesselcraft-convert: s.tsx: is also the output s.png; give each output "
                       "a name of its own\n");
    EXPECT_EQ(FolderSnapshot(folder), before);

    WriteBytes(folder + "/-", RawBytes(DistinctPalette()));
    run = RunTool(folder, {"palette", "-", "-", "--format", "gpl"});
    ExpectSucceeds(run);
    EXPECT_EQ(run.out, EncodeGimpPalette(DistinctPalette(), "-"));
}

// "-" where a command writes more than one output is a wrong command line; and a sheet
// whose tileset cannot be written leaves the sheet as it was.
TEST(ConvertOutputs, SeveralOutputsAreWrittenAllOrNone) {
    const std::string see = " (see tesselcraft-convert ";
    const std::string dashMessage = "\"-\" (standard output) is for a command of one output: "
                                    "give each output a file name";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"sheet", "-", "t0.tile", "--tsx", "s.tsx"},
         2,
         "sheet: " + dashMessage + see + "sheet --help)"},
        {{"sheet", "s.png", "t0.tile", "--tsx", "-"},
         2,
         "sheet: " + dashMessage + see + "sheet --help)"},
        {{"split", "s.png", "out", "--palette-out", "-"},
         2,
         "split: " + dashMessage + see + "split --help)"},
        {{"sheet", "s.png", "t0.tile", "--tsx", "nowhere/s.tsx"},
         1,
         "nowhere/s.tsx: No such file or directory"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string folder = MakeScratchFolder() + "/" + std::to_string(index++);
        fs::create_directories(folder);
        WriteTiles(folder, 1);
        WriteText(folder + "/s.png", "an older sheet");
        ExpectRefusedLeavingFolderAsItWas(folder, c.args, c.status, c.message);
    }
}

namespace {

// Names as files may have them: line ends, a tab, other control characters, accents in
// UTF-8 and a byte that is not UTF-8.
struct AwkwardName {
    std::string name;
    std::string inHeader; // as a palette or tileset names itself after it
};

const AwkwardName awkwardNames[] = {
    {"new\nline", "new line"},
    {"carriage\rreturn", "carriage return"},
    {"tab\there", "tab here"},
    {"controls\x01\x1b\x7f", "controls   "},
    {"for\xC3\xAAt d'\xC3\xA9t\xC3\xA9", "for\xC3\xAAt d'\xC3\xA9t\xC3\xA9"},
    {"caf\xE9", "caf\xEF\xBF\xBD"},
};

// The Name: line of a GIMP palette.
std::string GimpName(const std::vector<uint8_t>& file) {
    const std::string text = Text(file);
    const size_t start = text.find("\nName: ");
    return start == text.npos ? "" : text.substr(start + 7, text.find('\n', start + 1) - start - 7);
}

} // namespace

// Every format written under every awkward name reads back as what was written, and the
// names inside the files hold no control character.
TEST(ConvertOutputs, EveryOutputReadsBackWhateverItsName) {
    const std::string folder = MakeScratchFolder();
    const std::vector<uint8_t> raw = RawBytes(DistinctPalette());
    WriteBytes(folder + "/p.pal", raw);
    const std::vector<uint8_t> tile = PatternPicture(4);
    WriteBytes(folder + "/t.tile", tile);
    for (const AwkwardName& awkward : awkwardNames) {
        SCOPED_TRACE(awkward.inHeader);
        for (const char* format :
             {"raw", "gpl", "jasc", "riff", "hex", "paintnet", "ase", "aco", "png"}) {
            SCOPED_TRACE(format);
            const std::string name = awkward.name + "." + format;
            ExpectSucceeds(RunTool(folder, {"palette", "p.pal", name, "--format", format}));
            ExpectSucceeds(RunTool(folder, {"palette", name, "back.pal"}));
            EXPECT_EQ(ReadBytes(folder + "/back.pal"), raw);
        }
        EXPECT_EQ(GimpName(ReadBytes(folder + "/" + awkward.name + ".gpl")), awkward.inHeader);
        ExpectSucceeds(RunTool(folder, {"png", "t.tile", awkward.name + ".png"}));
        ExpectSucceeds(RunTool(folder, {"tile", awkward.name + ".png", awkward.name + ".tile"}));
        EXPECT_EQ(ReadBytes(folder + "/" + awkward.name + ".tile"), tile);
    }
}

// A tileset under an awkward name, of a sheet under one, as an XML reader takes it: the
// tileset's name without control characters, the image's path as it is. A path that XML
// cannot hold (a control character other than a line end or tab, bytes that are not UTF-8)
// is refused before anything is written.
TEST(ConvertOutputs, ATilesetReadsBackWhateverItsNameAndTheSheets) {
    if (!HaveProgram("python3"))
        GTEST_SKIP() << "no python3 to read the tileset as XML; check skipped";
    const std::string folder = MakeScratchFolder();
    const std::vector<std::string> tiles = WriteTiles(folder, 2);
    // The tileset's path comes from a file, since it may hold any byte.
    const std::string program =
        "import os, sys, xml.etree.ElementTree as tree\n"
        "path = os.fsdecode(open('" +
        folder +
        "/which', 'rb').read())\n"
        "root = tree.parse(path).getroot()\n"
        "source = root.find('image').get('source')\n"
        "found = os.path.isfile(os.path.join(os.path.dirname(path), source))\n"
        "sys.stdout.buffer.write(os.fsencode(root.get('name') + '|' + source + '|' + "
        "str(found)))\n";
    for (const AwkwardName& tileset : awkwardNames)
        for (const char* image : {"new\nline", "tab\there", "carriage\rreturn", "for\xC3\xAAt"}) {
            SCOPED_TRACE(tileset.inHeader + " / " + image);
            const std::string sheet = std::string(image) + ".png";
            const ToolRun run = RunTool(
                folder, {"sheet", sheet, tiles[0], tiles[1], "--tsx", tileset.name + ".tsx"});
            ASSERT_EQ(run.status, 0) << run.err;
            WriteText(folder + "/which", folder + "/" + tileset.name + ".tsx");
            EXPECT_EQ(RunPython("python3", program, folder),
                      tileset.inHeader + "|" + sheet + "|True");
        }
    const auto before = FolderSnapshot(folder);
    for (const char* image : {"controls\x01.png", "caf\xE9.png"}) {
        const ToolRun run = RunTool(folder, {"sheet", image, tiles[0], "--tsx", "x.tsx"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("tesselcraft-convert: x.tsx: a tileset cannot give the image's "
                                "path ",
                                0),
                  0u)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    }
    EXPECT_EQ(FolderSnapshot(folder), before);
}
