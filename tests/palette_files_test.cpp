#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "editor_harness.h"
#include "file_test_support.h"
#include "files/palette_files.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "view_checks.h"

namespace {

Bytes DefaultBytes() {
    return Bytes(DefaultPalette().begin(), DefaultPalette().end());
}

class PaletteFiles : public InTempDirectory {};

TEST_F(PaletteFiles, SavingTheDefaultPaletteWritesIts768Bytes) {
    RunKeys("sPAL<Enter>");
    EXPECT_EQ(ReadWholeFile("PAL"), DefaultBytes());
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));
}

TEST_F(PaletteFiles, SavingAfterInversionWrites63MinusEachDefaultByte) {
    RunKeys("isPAL<Enter>");
    Bytes expected = DefaultBytes();
    for (uint8_t& byte : expected)
        byte = uint8_t(63 - byte);
    EXPECT_EQ(ReadWholeFile("PAL"), expected);
}

TEST_F(PaletteFiles, ASavedPaletteLoadsBackAndTheReadoutShowsItsComponents) {
    WriteWholeFile("RAMP", RampPalette());
    RunKeys("sDEFAULT<Enter>lRAMP<Enter>mmm");
    EXPECT_EQ(DacBytes(), RampPalette());
    EXPECT_EQ(TextAt(20, 24, 16), ColourReadoutFor(3));
    RunKeys("lRAMP<Enter>");
    EXPECT_EQ(TextAt(20, 24, 16), ColourReadoutFor(0)); // rewritten by the load itself
    RunKeys("lRAMP<Enter>lDEFAULT<Enter>");
    EXPECT_EQ(DacBytes(), DefaultBytes());
}

TEST_F(PaletteFiles, ShortLongAndOutOfRangeFilesLoadAsTheDeviceTakesThem) {
    Bytes redGreen(768, 0);
    redGreen[0] = 63;
    redGreen[4] = 63;
    Bytes wide{255, 64, 128, 127};
    Bytes wideLoaded(768, 0);
    wideLoaded[0] = 63;
    wideLoaded[2] = 0;
    wideLoaded[3] = 63;
    Bytes long1000 = RampPalette();
    long1000.resize(1000, 5);
    const struct {
        Bytes file;
        Bytes palette;
    } cases[] = {
        {{63, 0, 0, 0, 63, 0}, redGreen},
        {{}, Bytes(768, 0)},
        {wide, wideLoaded},
        {long1000, RampPalette()},
    };
    for (const auto& c : cases) {
        WriteWholeFile("P", c.file);
        RunKeys("lP<Enter>");
        EXPECT_EQ(DacBytes(), c.palette) << c.file.size() << "-byte file";
    }
}

TEST_F(PaletteFiles, SavingOntoALongerFileKeepsItsLengthAndItsTail) {
    WriteWholeFile("BIG", Bytes(1000, 0xAA));
    RunKeys("sBIG<Enter>");
    const Bytes after = ReadWholeFile("BIG");
    ASSERT_EQ(after.size(), 1000u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 768), DefaultBytes());
    EXPECT_TRUE(std::all_of(after.begin() + 768, after.end(), [](uint8_t b) { return b == 0xAA; }));
}

TEST_F(PaletteFiles, EnterAloneOrBlanksOnlyCancelQuietly) {
    RunKeys("i");
    const auto screen = ScreenSnapshot();
    const Bytes palette = DacBytes();
    for (const char* keys : {"il<Enter>", "is<Enter>", "il   <Enter>", "is   <Enter>"}) {
        RunKeys(keys);
        EXPECT_EQ(ScreenSnapshot(), screen) << keys;
        EXPECT_EQ(DacBytes(), palette) << keys;
    }
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(PaletteFiles, ALongNameLeavesTheColourReadoutStanding) {
    RunKeys("");
    const auto screen = ScreenSnapshot();
    const std::string longName(50, 'P');
    RunKeys("s" + longName + "<Enter>");
    EXPECT_EQ(ScreenSnapshot(), screen);
    EXPECT_EQ(ReadWholeFile(longName), DefaultBytes());
}

TEST_F(PaletteFiles, TheRoutinesCanBeCalledOnTheirOwn) {
    WriteWholeFile("RAMP", RampPalette());
    RunKeys("");
    ReadPaletteFile("RAMP");
    EXPECT_EQ(DacBytes(), RampPalette());
    WritePaletteFile("COPY");
    EXPECT_EQ(ReadWholeFile("COPY"), RampPalette());
    EXPECT_THROW(ReadPaletteFile("MISSING"), FileFailure);
    EXPECT_EQ(DacBytes(), RampPalette());
    EXPECT_EQ(RunRoutine<SavePalette>("SECOND<Enter>"), RunOutcome::Idle);
    EXPECT_TRUE(finished);
    EXPECT_EQ(ReadWholeFile("SECOND"), RampPalette());
}

} // namespace
