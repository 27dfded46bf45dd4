#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor_harness.h"
#include "file_test_support.h"
#include "files/picture_files.h"
#include "platform/screen.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace {

Bytes TileBytes() {
    const auto* bytes = reinterpret_cast<const uint8_t*>(editor.Tile);
    return Bytes(bytes, bytes + 2 * TileWords);
}

// A picture whose pixel (x, y) has colour x + 20y, offset by `shift`.
Bytes PatternPicture(int shift = 0) {
    Bytes bytes{20, 0, 20, 0};
    for (int i = 0; i < 400; ++i)
        bytes.push_back(uint8_t(i + shift));
    return bytes;
}

bool RowsBlank(int row, int firstColumn, int lastColumn) {
    return TextAt(row, firstColumn, lastColumn - firstColumn + 1) ==
           std::string(size_t(lastColumn - firstColumn + 1), ' ');
}

class PictureFiles : public InTempDirectory {};

TEST_F(PictureFiles, SavingTheFreshTileWrites404BytesOfHeaderAndZeros) {
    RunKeys("esGRASS1<Enter>");
    Bytes expected(404, 0);
    expected[0] = 0x14;
    expected[2] = 0x14;
    EXPECT_EQ(ReadWholeFile("GRASS1"), expected);
    EXPECT_TRUE(RowsBlank(19, 2, 31));
    EXPECT_EQ(editor.mode, EditMode);
}

TEST_F(PictureFiles, ASavedTileLoadsBackAndBothViewsShowIt) {
    // Colour 1 at (0, 0), colour 3 at (1, 1).
    RunKeys("em<Space><Right><Down>mm<Space>sTILE<Enter>");
    const Bytes saved = TileBytes();
    EXPECT_EQ(ReadWholeFile("TILE"), saved);
    RunKeys("elTILE<Enter>");
    EXPECT_EQ(TileBytes(), saved);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(TilePixelShows(x, y, TileByte(editor.Tile, x, y)));
    EXPECT_EQ(TileByte(editor.Tile, 1, 1), 3);
}

TEST_F(PictureFiles, ALoadShowsTheNewPixelInTheCursorReadout) {
    WriteWholeFile("PATTERN", PatternPicture());
    RunKeys("e<Right><Right><Down>lPATTERN<Enter>");
    EXPECT_EQ(TextAt(7, 17, 11), "2, 1, 22   ");
    EXPECT_TRUE(GridLinesShowCursorAt(2, 1));
    EXPECT_TRUE(RowsBlank(19, 2, 31));
    EXPECT_EQ(TextRow(), 20);
}

TEST_F(PictureFiles, FilesOfOtherLengthsLoadTheirFirstBytesAndZerosAfterThem) {
    Bytes hundred{20, 0, 20, 0};
    hundred.resize(100, 9);
    Bytes hundredTile = hundred;
    hundredTile.resize(404, 0);
    Bytes long1000 = PatternPicture(5);
    long1000.resize(1000, 77);
    Bytes emptyTile(404, 0);
    emptyTile[0] = emptyTile[2] = 20;
    const struct {
        Bytes file;
        Bytes tile; // the Tile after loading
    } cases[] = {{hundred, hundredTile}, {long1000, PatternPicture(5)}, {{}, emptyTile}};
    for (const auto& c : cases) {
        WriteWholeFile("P", c.file);
        RunKeys("elP<Enter>");
        EXPECT_EQ(TileBytes(), c.tile) << c.file.size() << "-byte file";
    }
}

TEST_F(PictureFiles, AHeaderOtherThan20By20IsSetBackTo20By20) {
    const Bytes headers[] = {{5, 0, 7, 0}, {0xFF, 0xFF, 0, 0x80}, {3}, {20, 0, 20}};
    for (const Bytes& header : headers) {
        Bytes file = header;
        if (file.size() == 4)
            file.resize(404, 6);
        WriteWholeFile("ODD", file);
        RunKeys("elODD<Enter>");
        EXPECT_EQ(editor.Tile[0], 20);
        EXPECT_EQ(editor.Tile[1], 20);
        EXPECT_EQ(TileByte(editor.Tile, 19, 19), file.size() == 404 ? 6 : 0);
        EXPECT_TRUE(TilePixelShows(19, 19, TileByte(editor.Tile, 19, 19)));
    }
}

TEST_F(PictureFiles, SavingOntoALongerFileKeepsItsLengthAndItsTail) {
    WriteWholeFile("BIG", Bytes(1000, 0xAA));
    RunKeys("em<Space>sBIG<Enter>");
    const Bytes after = ReadWholeFile("BIG");
    ASSERT_EQ(after.size(), 1000u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 404), TileBytes());
    EXPECT_TRUE(std::all_of(after.begin() + 404, after.end(), [](uint8_t b) { return b == 0xAA; }));
}

TEST_F(PictureFiles, EnterAloneOrBlanksOnlyCancelQuietly) {
    RunKeys("em<Space>");
    const auto screen = ScreenSnapshot();
    const Bytes tile = TileBytes();
    for (const char* name : {"<Enter>", "   <Enter>"})
        for (const char* command : {"l", "s"}) {
            RunKeys(std::string("em<Space>") + command + name);
            EXPECT_EQ(ScreenSnapshot(), screen) << command << name;
            EXPECT_EQ(TileBytes(), tile);
            EXPECT_EQ(TextRow(), 20);
        }
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(PictureFiles, ALongNameOrARetypedLineLeavesNoDebris) {
    RunKeys("e");
    const auto screen = ScreenSnapshot();
    const std::string longName(60, 'L');
    RunKeys("es" + longName + "<Enter>");
    EXPECT_EQ(ScreenSnapshot(), screen);
    EXPECT_EQ(ReadWholeFile(longName).size(), 404u);
    RunKeys("esa,b<Enter>GRASS1<Enter>");
    EXPECT_EQ(ScreenSnapshot(), screen);
    EXPECT_TRUE(std::filesystem::exists("GRASS1"));
}

TEST_F(PictureFiles, AFileThatMayOnlyBeReadLoads) {
    WriteWholeFile("LOCKED", PatternPicture(1));
    if (!SetImmutable("LOCKED", true))
        GTEST_SKIP() << "the immutable attribute is not available on this file system";
    RunKeys("elLOCKED<Enter>");
    EXPECT_EQ(TileBytes(), PatternPicture(1));
}

TEST_F(PictureFiles, CtrlCAtThePromptEndsTheProgramWithBreak) {
    EXPECT_EQ(RunKeys("esGRA<C-c>SS1<Enter>"), RunOutcome::Ended);
    EXPECT_EQ(TextAt(19, 16, 10), "GRA*Break*");
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(PictureFiles, NoFileStaysOpen) {
    const int before = OpenDescriptorCount();
    WriteWholeFile("P", PatternPicture());
    RunKeys("esQ<Enter>lP<Enter>lMISSING<Enter>x");
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(PictureFiles, LoadAndSaveCanBeCalledOnTheirOwn) {
    WriteWholeFile("P", PatternPicture(2));
    RunKeys("e");
    EXPECT_EQ(RunRoutine<LoadPicture>("P<Enter>"), RunOutcome::Idle);
    EXPECT_TRUE(finished);
    EXPECT_EQ(TileBytes(), PatternPicture(2));
    EXPECT_EQ(RunRoutine<SavePicture>("  COPY <Enter>"), RunOutcome::Idle);
    EXPECT_EQ(ReadWholeFile("COPY"), PatternPicture(2));
}

} // namespace
