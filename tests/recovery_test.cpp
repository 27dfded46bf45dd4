// The recovery file on the script host: what it keeps, when it goes, what the next start
// makes of it, and what it does with files it cannot trust.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/video.h"
#include "recovery/recovery_record.h"
#include "recovery_session.h"
#include "shell/editor_state.h"

namespace fs = std::filesystem;

namespace {

using namespace recovery_session;

// Scripts that leave unsaved work, each ending at the main loop.
const char* const unsavedScripts[] = {
    "emmmm<Space><Right><Down><Space>",
    // The palette inverted: the colour readout keeps the components it showed before.
    "mmm<Right><Down>i",
    // Shape options, the circle's radius and the Replace tool kept for later.
    "ea<Right><Right><Down>bf<Enter>b+++f<Enter>r<Right>mmm<Space>d<Tab><Left><Up>",
    "e<Space>ilmissing<Enter> ",
    // Through brick with a symmetry, the line's endpoint left off the tile.
    "ttkkemmm<Right>a<Left><Left><Left><Up><Enter>",
    // The repeat set back to none, the endpoint still off the tile.
    "etmma<Up><Up><Enter>tttt<Space>",
};

TEST_F(Recovery, YesBringsBackScreenPaletteAndStateAndTheEditorGoesOnAsBefore) {
    const std::string more = "e<Left><Space>a<Down><Enter>b+<Enter><Tab> m";
    for (const char* script : unsavedScripts) {
        SCOPED_TRACE(script);
        fs::remove_all(state);
        ASSERT_EQ(RunKeys(script), RunOutcome::Idle);
        const Seen before = Look();
        const fs::path file = OnlyFile();

        ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
        EXPECT_EQ(TextAt(19, 2, 27), "Restore unsaved tile? [y/n]");
        ASSERT_EQ(RunKeys("qy"), RunOutcome::Idle);
        EXPECT_TRUE(Look() == before);
        // The restored session carries on with the same file.
        EXPECT_EQ(Files(), std::vector<fs::path>{file});

        ASSERT_EQ(RunKeys("Y" + more), RunOutcome::Idle);
        const Seen continued = Look();
        const std::vector<fs::path> files = Files();
        SetStateFolder("");
        RunKeys(script + more);
        EXPECT_TRUE(Look() == continued) << "a restored editor acts as the one that was lost";
        SetStateFolder(state.string());
        EXPECT_EQ(files, std::vector<fs::path>{file});
    }
}

TEST_F(Recovery, NoStartsAfreshAndRemovesTheFile) {
    const Seen fresh = FreshStart();
    SetStateFolder(state.string());
    ASSERT_EQ(RunKeys(unsavedScripts[0]), RunOutcome::Idle);
    ASSERT_EQ(RunKeys("N"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == fresh);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Files(".tmp").empty());
}

TEST_F(Recovery, QuittingWithYesRemovesTheFileOtherEndsKeepIt) {
    struct Case {
        const char* quit;
        bool fileKept;
    };
    const Case cases[] = {
        {"xy", false},
        {"xnxY", false},
        {"a<Right>xy", false}, // the line tool's own quit prompt
        {"sname<C-c>", true},  // a break is no choice to leave the work
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quit);
        fs::remove_all(state);
        std::vector<bool> present;
        ASSERT_EQ(RunInSteps({"emm<Space>", c.quit}, &present), RunOutcome::Ended);
        ASSERT_EQ(present, std::vector<bool>{true});
        EXPECT_EQ(Files().size(), c.fileKept ? 1u : 0u);
    }
    // A restored session's file goes too.
    fs::remove_all(state);
    RunKeys("emm<Space>");
    ASSERT_EQ(RunKeys("yxy"), RunOutcome::Ended);
    EXPECT_TRUE(Files().empty());
}

TEST_F(Recovery, NothingUnsavedKeepsNoFileAndOffersNothing) {
    const Seen fresh = FreshStart();
    SetStateFolder(state.string());
    const char* const scripts[] = {
        "",
        "e<Right><Down>mmc<Tab>dwr<Tab><Up>m ",
        "a<Right><Enter>b++<Esc>",
        "emm<Space>spic<Enter>",
        "ii",
        "eii",
        "emm<Space>nn<Space>",
        "ispal<Enter>",
        // Saved, then changed back to the start tile.
        "emm<Space>spic<Enter>nn<Space>",
        // Loaded, and left as loaded.
        "emm<Space>spic<Enter>i lpic<Enter>",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        ASSERT_EQ(RunKeys(script), RunOutcome::Idle);
        EXPECT_TRUE(Files().empty());
        EXPECT_TRUE(Files(".tmp").empty());
        ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
        EXPECT_TRUE(Look() == fresh) << "nothing was offered";
    }
}

TEST_F(Recovery, TheFileFollowsTheWorkWithinARun) {
    // Each piece is taken at one wait of the main loop; whether a file stands after it.
    struct Step {
        const char* keys;
        bool unsaved;
    };
    const Step steps[] = {
        {"emm<Space>", true},
        {"spic<Enter>", false},
        {"<Right><Space>", true},
        {"lpic<Enter>", false},
        {"ci", true},
        {"spal<Enter>", false},
        {"i", false}, // the start palette again
        {"i", false}, // the palette as saved
        {"e<Down><Space>", true},
        {"<Space>", true}, // changes nothing
        {"lpic<Enter>", false},
    };
    std::vector<std::string> pieces;
    for (const Step& step : steps)
        pieces.push_back(step.keys);
    std::vector<bool> present;
    ASSERT_EQ(RunInSteps(pieces, &present), RunOutcome::Idle);
    ASSERT_EQ(present.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(present[i], steps[i].unsaved) << "after step " << i << ": " << steps[i].keys;
}

// The brush is a setting the file keeps: a grab alone writes the file again, and the
// restored editor stamps what the lost one would have stamped.
TEST_F(Recovery, ABrushComesBackAndStampsAsTheLostEditorWould) {
    const std::vector<std::string> work = {"emmm<Space><Right>m<Space>",
                                           "tkg<Left><Left><Down><Enter>"};
    ASSERT_EQ(RunInSteps(work), RunOutcome::Idle);
    const Seen before = Look();
    const std::vector<uint8_t> brush(std::begin(editor.brushPixels), std::end(editor.brushPixels));
    ASSERT_EQ(editor.brushWidth, 3);
    ASSERT_EQ(editor.brushHeight, 2);

    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == before) << "the brush's cells come back with the screen";
    EXPECT_EQ(editor.brushWidth, 3);
    EXPECT_EQ(editor.brushHeight, 2);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(editor.brushPixels), std::end(editor.brushPixels)),
              brush);

    const std::string more = "<Right><Right><Down>p" + std::string("<Left><C-v>");
    ASSERT_EQ(RunKeys("y" + more), RunOutcome::Idle);
    const Seen continued = Look();
    SetStateFolder("");
    RunKeys(work[0] + work[1] + more);
    EXPECT_TRUE(Look() == continued);
}

TEST_F(Recovery, TheNewestLeftoverIsOfferedTheOthersWaitAndAHeldOneIsNeverOffered) {
    ASSERT_EQ(RunKeys("emm<Space>"), RunOutcome::Idle);
    const Seen first = Look();
    const fs::path firstFile = OnlyFile();
    {
        // As long as an editor holds it, the file is its own.
        const Seen fresh = FreshStart();
        const int held = open(firstFile.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        SetStateFolder(state.string());
        ASSERT_EQ(RunKeys("<Tab>i"), RunOutcome::Idle);
        EXPECT_FALSE(Look() == fresh);
        EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));
        close(held);
    }
    const Seen second = Look();
    ASSERT_EQ(Files().size(), 2u);

    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == second);
    EXPECT_EQ(Files().size(), 2u);
    ASSERT_EQ(RunKeys("yxy"), RunOutcome::Ended);
    EXPECT_EQ(Files(), std::vector<fs::path>{firstFile});
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == first);
}

TEST_F(Recovery, ANewFileLeftHalfWrittenGoesAtTheNextStartUnlessAnEditorHoldsIt) {
    fs::create_directories(state);
    const fs::path abandoned = state / "session-1-1.recovery.tmp",
                   writing = state / "session-2-2.recovery.tmp";
    WriteWholeFile(abandoned.string(), {1, 2, 3});
    WriteWholeFile(writing.string(), {4, 5});
    const int held = open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(writing));
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' ')) << "nothing offered";
    close(held);
}

// A copy of the file that one run leaves, to damage.
std::string ValidFile(const fs::path& file) {
    const Bytes bytes = ReadWholeFile(file.string());
    return std::string(bytes.begin(), bytes.end());
}

class DamagedRecovery : public Recovery {
  protected:
    void SetUp() override {
        Recovery::SetUp();
        const Seen fresh = FreshStart();
        freshScreen = fresh.screen;
        SetStateFolder(state.string());
        RunKeys(unsavedScripts[2]);
        name = OnlyFile();
        valid = ValidFile(name);
        fs::remove(name);
    }

    // The start with `make` having put something at the file's place: set aside, reported,
    // never loaded; a key takes the message away and the start screen is as fresh.
    void ExpectSetAside(const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
        EXPECT_EQ(TextAt(19, 2, 30), "Recovery file unreadable      ");
        EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << "set aside";
        EXPECT_TRUE(fs::exists(fs::symlink_status(name.string() + ".bad")));
        ASSERT_EQ(RunKeys("y"), RunOutcome::Idle) << "nothing left to offer";
        EXPECT_TRUE(std::vector<uint8_t>(FrameBuffer, FrameBuffer + FrameBufferSize) ==
                    freshScreen);
        EXPECT_EQ(DacEntries(), DefaultPalette());
        std::error_code ignored;
        fs::remove_all(name.string() + ".bad", ignored);
    }

    void Put(const std::string& bytes) {
        WriteWholeFile(name.string(), Bytes(bytes.begin(), bytes.end()));
    }

    // A record that passes every check of the bytes, with one value changed.
    template <typename Change> std::string Rewritten(Change change) {
        static ScreenBytes startScreen;
        static RecoveryRecord record;
        std::memcpy(startScreen.data(), freshScreen.data(), FrameBufferSize);
        EXPECT_TRUE(DecodeRecoveryRecord(reinterpret_cast<const uint8_t*>(valid.data()),
                                         valid.size(), startScreen, record));
        change(record);
        return EncodeRecoveryRecord(record, startScreen);
    }

    std::vector<uint8_t> freshScreen;
    fs::path name;
    std::string valid;
};

TEST_F(DamagedRecovery, TheUndamagedFileIsOffered) {
    Put(valid);
    ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 27), "Restore unsaved tile? [y/n]");
}

TEST_F(DamagedRecovery, CutShortAtEveryLength) {
    for (size_t length = 1; length < valid.size(); ++length) {
        Put(valid.substr(0, length));
        ExpectSetAside("cut to " + std::to_string(length) + " bytes");
        if (HasFailure())
            return;
    }
    Put(valid + '\0');
    ExpectSetAside("one byte too many");
}

// An empty file is what an editor leaves that could not remove its file: it holds no work,
// and goes without a word.
TEST_F(DamagedRecovery, AnEmptyFileIsRemovedQuietly) {
    Put("");
    ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_TRUE(std::vector<uint8_t>(FrameBuffer, FrameBuffer + FrameBufferSize) == freshScreen);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Files(".bad").empty());
}

TEST_F(DamagedRecovery, EachByteFlippedInTurn) {
    for (size_t at = 0; at < valid.size(); ++at) {
        std::string bytes = valid;
        bytes[at] = char(bytes[at] ^ (at % 2 ? 0xFF : 0x01));
        Put(bytes);
        ExpectSetAside("byte " + std::to_string(at) + " flipped");
        if (HasFailure())
            return;
    }
}

TEST_F(DamagedRecovery, NotARegularFile) {
    fs::create_directory(name);
    ExpectSetAside("a directory");
    fs::create_symlink("/dev/zero", name);
    ExpectSetAside("a link to /dev/zero");
    // Even a link to a good file: a link is not what the editor writes.
    WriteWholeFile((state / "elsewhere").string(), Bytes(valid.begin(), valid.end()));
    fs::create_symlink(state / "elsewhere", name);
    ExpectSetAside("a link to a good file");
    ASSERT_EQ(mkfifo((state / "pipe.recovery").c_str(), 0600), 0);
    name = state / "pipe.recovery";
    ExpectSetAside("a named pipe");
}

TEST_F(DamagedRecovery, ValuesTheEditorNeverHas) {
    struct Case {
        const char* what;
        void (*change)(RecoveryRecord&);
    };
    const Case cases[] = {
        {"tile cursor off the tile", [](RecoveryRecord& r) { r.cursor.x = 20; }},
        {"palette cursor off the grid", [](RecoveryRecord& r) { r.paletteRow = 8; }},
        {"no such mode", [](RecoveryRecord& r) { r.mode = 3; }},
        {"no such pixel tool", [](RecoveryRecord& r) { r.pixelTool = 0; }},
        {"colour past 255", [](RecoveryRecord& r) { r.currentColour = 256; }},
        {"a flag neither on nor off", [](RecoveryRecord& r) { r.fillOption = 1; }},
        {"negative radius", [](RecoveryRecord& r) { r.circleRadius = -1; }},
        {"text off the screen", [](RecoveryRecord& r) { r.textRow = 26; }},
        {"a tile that is not 20x20", [](RecoveryRecord& r) { r.tile[0] = 21; }},
        {"a component past 63", [](RecoveryRecord& r) { r.palette[5] = 64; }},
        {"a saved palette past 63", [](RecoveryRecord& r) { r.savedPalette[0] = 200; }},
        {"a magnified cell that is not the tile",
         [](RecoveryRecord& r) { r.screen[23 * 320 + 23] ^= 1; }},
        {"the tile cursor elsewhere",
         [](RecoveryRecord& r) { r.cursor.y = int16_t(r.cursor.y ^ 1); }},
        {"the palette cursor elsewhere",
         [](RecoveryRecord& r) { r.paletteCol = int16_t(r.paletteCol ^ 1); }},
        {"a preview that is not the tile",
         [](RecoveryRecord& r) { r.screen[22 * 320 + 124] ^= 1; }},
        {"no such repeat", [](RecoveryRecord& r) { r.repeatLayout = 5; }},
        {"no such symmetry", [](RecoveryRecord& r) { r.symmetry = -1; }},
        {"an endpoint past the plane", [](RecoveryRecord& r) { r.lineEnd.x = 40; }},
        {"an endpoint before the plane", [](RecoveryRecord& r) { r.lineStart.y = -21; }},
        {"the circle's centre off the tile", [](RecoveryRecord& r) { r.circleCentre.x = -1; }},
    };
    for (const Case& c : cases) {
        Put(Rewritten(c.change));
        ExpectSetAside(c.what);
    }
    Put(Rewritten([](RecoveryRecord&) {}));
    ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 27), "Restore unsaved tile? [y/n]") << "the record as written";
    // The line tool takes its endpoints to the plane's edges.
    Put(Rewritten([](RecoveryRecord& r) {
        r.lineStart = {-20, 39};
        r.lineEnd = {39, -20};
    }));
    ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 27), "Restore unsaved tile? [y/n]") << "endpoints on the plane";
}

// The bytes of the record as an earlier version wrote it: without what later versions
// added, and with the version, the length and the checksum to match.
constexpr size_t SettingsAt = 8 + 2 + 4 + 4 + 20 * 2;
// The brush, the cycle ranges and the record's sequence.
constexpr size_t BrushAndCyclesBytes = 2 * 2 + 26 + 2 + 400 + 2 * 26 + 8;

std::string AsVersion(std::string bytes, uint16_t version) {
    bytes.erase(SettingsAt + 4, BrushAndCyclesBytes);
    if (version == 1)
        bytes.erase(SettingsAt, 4);
    bytes[8] = char(version);
    bytes[9] = 0;
    const uint32_t length = uint32_t(bytes.size());
    for (int k = 0; k < 4; ++k)
        bytes[10 + size_t(k)] = char(length >> (8 * k));
    const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4);
    for (int k = 0; k < 4; ++k)
        bytes[bytes.size() - 4 + size_t(k)] = char(crc >> (8 * k));
    return bytes;
}

// Work left unsaved by the editor before the update is still offered, and comes back with
// both settings at none; only its own endpoints, on the tile, are taken.
TEST_F(DamagedRecovery, AFileOfTheVersionBeforeTheRepeatIsOfferedWithBothSettingsNone) {
    SetStateFolder("");
    RunKeys(unsavedScripts[2]);
    const Seen lost = Look();
    SetStateFolder(state.string());
    Put(AsVersion(valid, 1));
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == lost);
    EXPECT_EQ(editor.repeatLayout, NoRepeat);
    EXPECT_EQ(editor.symmetry, NoSymmetry);
    // The restored session writes its file in the version of today.
    ASSERT_EQ(RunKeys("Ye<Space>"), RunOutcome::Idle);
    EXPECT_EQ(ReadWholeFile(name.string())[8], RecoveryVersion);

    Put(AsVersion(Rewritten([](RecoveryRecord& r) { r.lineStart.x = 20; }), 1));
    ExpectSetAside("an endpoint off the tile in a file of before the repeat");
}

// A file of before the brush and cycling keeps its settings and comes back with neither.
TEST_F(DamagedRecovery, AFileOfTheVersionBeforeTheBrushIsOfferedWithNoBrushAndNoRanges) {
    SetStateFolder("");
    RunKeys(unsavedScripts[2]);
    const Seen lost = Look();
    SetStateFolder(state.string());
    Put(AsVersion(Rewritten([](RecoveryRecord& r) {
                      r.brushWidth = r.brushHeight = 1;
                      r.cycleRanges = {1, {{1, 5, 10}}};
                  }),
                  2));
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == lost);
    EXPECT_EQ(editor.brushWidth, 0);
    EXPECT_EQ(editor.brushHeight, 0);
    EXPECT_EQ(editor.cycleRanges, CycleRanges{});
}

// The brush and the ranges are kept whole; values no editor holds are refused.
TEST_F(DamagedRecovery, TheBrushAndTheCycleRangesComeBackAsWritten) {
    Put(Rewritten([](RecoveryRecord& r) {
        r.brushWidth = 3;
        r.brushHeight = 2;
        for (int i = 0; i < 6; ++i)
            r.brushPixels[size_t(i)] = uint8_t(200 + i);
        r.cycleRanges = {2, {{40, 32, 25}, {0, 255 - 250, 1}}};
        r.cyclingPaused = On;
        r.savedCycleRanges = {1, {{100, 101, 50}}};
    }));
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_EQ(editor.brushWidth, 3);
    EXPECT_EQ(editor.brushHeight, 2);
    EXPECT_EQ(editor.brushPixels[5], 205);
    EXPECT_EQ(editor.brushPixels[6], 0);
    EXPECT_EQ(editor.cycleRanges, (CycleRanges{2, {{40, 32, 25}, {0, 5, 1}}}));
    EXPECT_EQ(editor.cyclingPaused, On);

    struct Case {
        const char* what;
        void (*change)(RecoveryRecord&);
    };
    const Case cases[] = {
        {"a brush wider than the tile",
         [](RecoveryRecord& r) { r.brushWidth = 21, r.brushHeight = 1; }},
        {"a brush of no height", [](RecoveryRecord& r) { r.brushWidth = 4; }},
        {"a pixel past the brush", [](RecoveryRecord& r) { r.brushPixels[399] = 1; }},
        {"a range of one entry",
         [](RecoveryRecord& r) {
             r.cycleRanges = {1, {{7, 7, 10}}};
         }},
        {"a rate not in the list",
         [](RecoveryRecord& r) {
             r.cycleRanges = {1, {{7, 9, 3}}};
         }},
        {"overlapping ranges",
         [](RecoveryRecord& r) {
             r.cycleRanges = {2, {{7, 9, 10}, {12, 9, 10}}};
         }},
        {"a range past the count",
         [](RecoveryRecord& r) {
             r.savedCycleRanges = {0, {{7, 9, 10}}};
         }},
        {"five ranges", [](RecoveryRecord& r) { r.startCycleRanges.count = 5; }},
        {"a pause neither on nor off", [](RecoveryRecord& r) { r.cyclingPaused = 1; }},
    };
    for (const Case& c : cases) {
        Put(Rewritten(c.change));
        ExpectSetAside(c.what);
    }
}

TEST_F(Recovery, AFailingWriteNeverStopsTheEditorAndIsTriedAgainAtTheNextChange) {
    const std::string script = "emm<Space><Right><Space>";
    const Seen plain = [&] {
        SetStateFolder("");
        RunKeys(script);
        return Look();
    }();

    // No folder can be made where a file stands: the MessageRow says so.
    WriteWholeFile("file", {1});
    SetStateFolder((directory / "file" / "state").string());
    ASSERT_EQ(RunKeys(script), RunOutcome::Idle);
    ExpectPlainWithNote(plain, "Work not kept: not a folder");

    // A folder nothing can be written in, for root too.
    SetStateFolder(state.string());
    fs::create_directories(state);
    if (!SetImmutable(state.string(), true))
        GTEST_SKIP() << "the file system cannot make the folder immutable";
    static fs::path folder;
    static int refills;
    static size_t filesWhileImmutable;
    static std::string noteWhileImmutable;
    folder = state;
    refills = 0;
    filesWhileImmutable = 99;
    SetKeyRefill([]() -> bool {
        // The next keys find the folder writable again.
        if (refills++ > 0)
            return false;
        filesWhileImmutable = size_t(std::distance(fs::directory_iterator(folder), {}));
        noteWhileImmutable = TextAt(19, 2, 30);
        SetImmutable(folder.string(), false);
        for (const std::string& key : ParseKeyScript("<Down><Space>").keys)
            PushKey(key);
        return true;
    });
    ASSERT_EQ(RunKeys(script), RunOutcome::Idle);
    SetKeyRefill(nullptr);
    const Seen after = Look();
    EXPECT_EQ(noteWhileImmutable, "Work not kept: read-only      ");
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' ')) << "kept again: the note goes";
    EXPECT_EQ(filesWhileImmutable, 0u);
    ASSERT_EQ(Files().size(), 1u) << "written at the change after the folder was writable";
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == after);
}

} // namespace
