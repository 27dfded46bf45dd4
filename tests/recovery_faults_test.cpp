// The recovery folder under faults, on the script host: a file of a newer version is left as
// it is with a word naming it; a folder that keeps nothing says so once, and why; a folder
// that takes no new file still lets the session's own file be written and emptied in place;
// leftovers are offered by the order their records give, whatever their time stamps; and a
// change made inside a shape tool or before a prompt is kept as the main loop would show it.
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
#include "recovery/recovery_record.h"
#include "recovery_session.h"

namespace fs = std::filesystem;

namespace {

using namespace recovery_session;

constexpr const char* Work = "emm<Space><Right><Space>";
constexpr const char* MoreWork = "<Down>m<Space>";

// A record's bytes with the version, length and checksum given afresh.
std::string Resealed(std::string bytes, uint16_t version) {
    bytes[8] = char(version & 0xFF);
    bytes[9] = char(version >> 8);
    const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4);
    for (int k = 0; k < 4; ++k)
        bytes[bytes.size() - 4 + size_t(k)] = char(crc >> (8 * k));
    return bytes;
}

std::string Contents(const fs::path& file) {
    const Bytes bytes = ReadWholeFile(file.string());
    return {bytes.begin(), bytes.end()};
}

class RecoveryFaults : public Recovery {
  protected:
    void TearDown() override {
        SetNoStateFolderReason("");
        Recovery::TearDown();
    }

    // The screen a start without any leftover shows.
    std::vector<uint8_t> FreshScreen() {
        const Seen fresh = FreshStart();
        SetStateFolder(state.string());
        return fresh.screen;
    }

    static std::vector<uint8_t> Screen() { return {FrameBuffer, FrameBuffer + FrameBufferSize}; }
};

TEST_F(RecoveryFaults, AFileOfANewerVersionIsLeftAsItIsNamedAtEveryStart) {
    const std::vector<uint8_t> fresh = FreshScreen();
    ASSERT_EQ(RunKeys(Work), RunOutcome::Idle);
    const Seen older = Look();
    const fs::path file = OnlyFile();
    const std::string newer = Resealed(Contents(file), RecoveryVersion + 1);
    WriteWholeFile(file.string(), Bytes(newer.begin(), newer.end()));
    const std::string name = file.filename().string();

    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
        EXPECT_EQ(TextAt(19, 2, 30), "Recovery file: newer version  ");
        const int onFirstRow = std::min(int(name.size()), 40);
        EXPECT_EQ(TextAt(21, 1, onFirstRow) + TextAt(22, 1, int(name.size()) - onFirstRow), name)
            << "named below, on a row of its own and the next";
        ASSERT_EQ(RunKeys("q"), RunOutcome::Idle);
        EXPECT_TRUE(Screen() == fresh) << "a key takes the message away";
        EXPECT_EQ(Contents(file), newer) << "left as it is";
        EXPECT_TRUE(Files(".bad").empty());
    }

    // A sound file beside it is offered once the note is read.
    const std::string sound = Resealed(newer, RecoveryVersion);
    WriteWholeFile((state / "session-1-1.recovery").string(), Bytes(sound.begin(), sound.end()));
    ASSERT_EQ(RunKeys("q"), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 27), "Restore unsaved tile? [y/n]");
    ASSERT_EQ(RunKeys("qy"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == older);

    // No editor writes version 0: that is damage, set aside.
    const std::string none = Resealed(newer, 0);
    WriteWholeFile(file.string(), Bytes(none.begin(), none.end()));
    ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 30), "Recovery file unreadable      ");
    EXPECT_TRUE(fs::exists(file.string() + ".bad"));
}

// A folder that keeps nothing says so once, with why, at the first wait that has work to
// keep; the editor is otherwise as without a folder.
struct FolderTrouble {
    const char* what;
    bool (*make)(const fs::path& state); // false where it cannot be made here
    const char* note;
};

void PrintTo(const FolderTrouble& trouble, std::ostream* out) {
    *out << trouble.what;
}

const FolderTrouble folderTroubles[] = {
    {"a link to nothing",
     [](const fs::path& s) {
         fs::create_symlink(s.parent_path() / "gone", s);
         return true;
     },
     "Work not kept: broken link"},
    {"a file where the folder goes",
     [](const fs::path& s) {
         WriteWholeFile(s.string(), {1});
         return true;
     },
     "Work not kept: not a folder"},
    {"a folder nothing is written in",
     [](const fs::path& s) {
         fs::create_directories(s);
         return SetImmutable(s.string(), true);
     },
     "Work not kept: read-only"},
    {"no home folder",
     [](const fs::path&) {
         SetStateFolder("");
         SetNoStateFolderReason("HOME not set");
         return true;
     },
     "Work not kept: HOME not set"},
};

class EachFolderTrouble : public RecoveryFaults,
                          public ::testing::WithParamInterface<FolderTrouble> {};

TEST_P(EachFolderTrouble, IsSaidOnceAtTheFirstWorkToKeep) {
    const FolderTrouble& trouble = GetParam();
    SetStateFolder("");
    RunKeys(std::string(Work) + MoreWork);
    const Seen plain = Look();
    SetStateFolder(state.string());
    if (!trouble.make(state))
        GTEST_SKIP() << "this folder cannot be made here";

    // Nothing to keep yet: nothing said.
    ASSERT_EQ(RunKeys("e<Right>"), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));

    std::vector<bool> present;
    ASSERT_EQ(RunInSteps({Work, MoreWork}, &present), RunOutcome::Idle);
    ExpectPlainWithNote(plain, trouble.note);
    EXPECT_EQ(present, (std::vector<bool>{false, false}));
    // Once: a prompt blanks the row, and the next change says nothing more.
    ASSERT_EQ(RunInSteps({Work, "s<Enter>", MoreWork}), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));
}

INSTANTIATE_TEST_SUITE_P(Folders, EachFolderTrouble, ::testing::ValuesIn(folderTroubles),
                         [](const auto& info) { return TestName(info.param.what); });

// The session carries on with a file restored from a folder that takes no new file: it keeps
// that file up to date in place, so that the next start offers the latest work, not what was
// restored; and "n" empties a file it cannot remove, so that it is not offered again.
TEST_F(RecoveryFaults, AFolderThatTakesNoNewFileStillHasItsFileWrittenInPlace) {
    ASSERT_EQ(RunKeys(Work), RunOutcome::Idle);
    const fs::path file = OnlyFile();
    if (!SetImmutable(state.string(), true))
        GTEST_SKIP() << "the file system cannot make the folder immutable";
    ASSERT_EQ(RunKeys(std::string("y") + MoreWork), RunOutcome::Idle);
    const Seen latest = Look();
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' ')) << "the work is kept: nothing to say";
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == latest) << "the next start offers the latest work";
    EXPECT_EQ(Files(), std::vector<fs::path>{file});

    const std::vector<uint8_t> fresh = [&] {
        SetImmutable(state.string(), false);
        const std::vector<uint8_t> screen = FreshScreen();
        SetImmutable(state.string(), true);
        return screen;
    }();
    ASSERT_EQ(RunKeys("n"), RunOutcome::Idle);
    EXPECT_TRUE(Screen() == fresh) << "nothing said";
    EXPECT_EQ(fs::file_size(file), 0u) << "emptied, since it cannot go";
    ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_TRUE(Screen() == fresh) << "nothing offered";
    SetImmutable(state.string(), false);
    ASSERT_EQ(RunKeys(""), RunOutcome::Idle);
    EXPECT_TRUE(Files().empty()) << "removed once the folder lets it go";
}

// Where neither the folder nor the file can be written, the editor says so: once the file
// stays after "n", and once new work is not kept after "y".
TEST_F(RecoveryFaults, AFileThatCanNeitherGoNorBeWrittenIsSaid) {
    ASSERT_EQ(RunKeys(Work), RunOutcome::Idle);
    const fs::path file = OnlyFile();
    if (!SetImmutable(file.string(), true) || !SetImmutable(state.string(), true))
        GTEST_SKIP() << "the file system cannot make the folder immutable";
    ASSERT_EQ(RunKeys("n"), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 30), "Recovery file not removed     ");
    ASSERT_EQ(RunKeys("nq"), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));
    ASSERT_EQ(RunKeys(std::string("y") + MoreWork), RunOutcome::Idle);
    EXPECT_EQ(TextAt(19, 2, 30), "Work not kept: read-only      ");
    SetImmutable(file.string(), false);
}

// The order is the records' own: time stamps set anywhere change nothing.
TEST_F(RecoveryFaults, TheNewestRecordIsOfferedFirstWhateverTheTimeStamps) {
    ASSERT_EQ(RunKeys(Work), RunOutcome::Idle);
    const Seen first = Look();
    const fs::path firstFile = OnlyFile();
    FreshScreen(); // this process's editor lets go of its file
    const int held = open(firstFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(RunKeys(std::string("<Tab>i") + MoreWork), RunOutcome::Idle);
    close(held);
    const Seen second = Look();
    ASSERT_EQ(Files().size(), 2u);
    const fs::path secondFile = Files()[0] == firstFile ? Files()[1] : Files()[0];

    // The older file touched a day into the future, the newer a day into the past.
    const auto now = fs::last_write_time(secondFile);
    fs::last_write_time(firstFile, now + std::chrono::hours(24));
    fs::last_write_time(secondFile, now - std::chrono::hours(24));
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == second);
    ASSERT_EQ(RunKeys("yxy"), RunOutcome::Ended);
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == first);
}

// Keys that end waiting somewhere other than the main loop, and the keys after which the
// main loop shows what that wait's file must hold.
struct WaitElsewhere {
    const char* keys;
    const char* atMainLoop;
};

void PrintTo(const WaitElsewhere& wait, std::ostream* out) {
    *out << wait.keys;
}

const WaitElsewhere waitsElsewhere[] = {
    // The palette inverted while the line tool waits.
    {"aci", "aci<Esc>"},
    // The same in the circle tool, its radius grown and filled.
    {"b++fci", "b++fci<Esc>"},
    // Unsaved work, then the settings changed inside the line tool through a repeat.
    {"emm<Space>tta<Left><Left><Up>ec", "emm<Space>tta<Left><Left><Up>ec<Esc>"},
    // A palette edited inside the tool, at the tool's palette prompt and quit question.
    {"ebci<Right>s", "ebci<Right><Esc>"},
    {"emm<Space>a<Down>x", "emm<Space>a<Down><Esc>"},
    // Typed ahead at the main loop: the prompt or the question is the first wait.
    {"ispal", "i"},
    {"emm<Space>x", "emm<Space>"},
};

class EachWaitElsewhere : public RecoveryFaults,
                          public ::testing::WithParamInterface<WaitElsewhere> {};

TEST_P(EachWaitElsewhere, KeepsTheChangeAsTheMainLoopShowsIt) {
    const WaitElsewhere& wait = GetParam();
    const std::vector<uint8_t> fresh = FreshScreen();
    ScreenBytes startScreen;
    std::memcpy(startScreen.data(), fresh.data(), FrameBufferSize);
    const auto record = [&] {
        const std::string bytes = Contents(OnlyFile());
        static RecoveryRecord r;
        EXPECT_TRUE(DecodeRecoveryRecord(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size(), startScreen, r));
        return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&r),
                                    reinterpret_cast<const uint8_t*>(&r) + sizeof r);
    };

    ASSERT_EQ(RunKeys(wait.atMainLoop), RunOutcome::Idle);
    const Seen expected = Look();
    const std::vector<uint8_t> expectedRecord = record();
    fs::remove_all(state);

    ASSERT_EQ(RunKeys(wait.keys), RunOutcome::Idle);
    ASSERT_EQ(Files().size(), 1u) << "kept while it waits";
    EXPECT_TRUE(record() == expectedRecord);
    ASSERT_EQ(RunKeys("y"), RunOutcome::Idle);
    EXPECT_TRUE(Look() == expected) << "restored at the main loop";
}

INSTANTIATE_TEST_SUITE_P(ToolsAndPrompts, EachWaitElsewhere, ::testing::ValuesIn(waitsElsewhere),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

} // namespace
