// Saves under a system-call trace of tesselcraft-replay: a picture or palette goes out in one
// write, reaches the disk (the file's fsync, and its folder's for a new file) before the
// recovery file is removed; a flush that fails, injected by strace, is a failed save with
// its message, and the work stays unsaved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "replay_folder.h"

namespace fs = std::filesystem;

namespace {

class DurableSave : public ReplayInFolder {
  protected:
    DurableSave() : ReplayInFolder("durable-save") {}

    void SetUp() override {
        ReplayInFolder::SetUp();
        if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "SKIPPED: strace is missing or may not trace here "
                            "(scripts/install-deps test installs it)";
        fs::create_directories(dir / "sub");
    }

    // Runs the tool with the keys, under `strace` with the options when they are given;
    // returns what it printed. A sanitized build checks for leaks only untraced: the leak
    // checker cannot work under ptrace.
    std::string Run(const std::string& keys, const std::string& strace = "") {
        const std::string tracer =
            strace.empty() ? ""
                           : "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                             "strace -f -o trace.txt " +
                                 strace + " ";
        return RunCommand(tracer + "'" REPLAY_BINARY "' --state state --describe", keys);
    }

    std::vector<std::string> TraceLines() {
        std::istringstream in(Read("trace.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// The first line at or after `from` that matches, or the number of lines.
size_t Find(const std::vector<std::string>& lines, const std::string& pattern, size_t from = 0) {
    const std::regex wanted(pattern);
    for (size_t i = from; i < lines.size(); ++i)
        if (std::regex_search(lines[i], wanted))
            return i;
    return lines.size();
}

struct SaveCase {
    const char* what;
    const char* work; // leaves unsaved work, and its recovery file
    const char* save;
    int bytes;
    bool newFile;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.what;
}

const SaveCase saveCases[] = {
    {"a new picture", "em<Space>", "ssub/it<Enter>", 404, true},
    {"a new palette", "i", "ssub/it<Enter>", 768, true},
    {"a picture onto a longer file", "em<Space>", "ssub/long<Enter>", 404, false},
    {"a palette onto a longer file", "i", "ssub/long<Enter>", 768, false},
};

class EachSave : public DurableSave, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(EachSave, GoesOutInOneWriteAndReachesTheDiskBeforeTheRecoveryFileGoes) {
    const SaveCase& c = GetParam();
    Write("sub/long", std::string(1000, 'x'));
    Run(c.work);
    ASSERT_EQ(RecoveryFiles(), 1u);
    Run(std::string("y") + c.save,
        "-e trace=openat,close,read,write,pread64,pwrite64,lseek,fsync,fdatasync,unlinkat");
    EXPECT_EQ(RecoveryFiles(), 0u) << "saved";
    const std::vector<std::string> lines = TraceLines();
    const std::string name = c.newFile ? "it" : "long";

    const size_t opened = Find(lines, "openat\\(AT_FDCWD, \"sub/" + name + "\", [^)]*\\) = [0-9]+");
    ASSERT_LT(opened, lines.size()) << Read("trace.txt");
    const std::string fd = lines[opened].substr(lines[opened].rfind("= ") + 2);
    const size_t closed = Find(lines, "close\\(" + fd + "\\)", opened);
    ASSERT_LT(closed, lines.size());
    // Nothing moves the file's offset before the one write, so the bytes land at its start.
    std::vector<size_t> writes;
    for (size_t i = opened; i < closed; ++i) {
        EXPECT_FALSE(
            std::regex_search(lines[i], std::regex("\\b(read|pread64|lseek)\\(" + fd + ",")))
            << lines[i];
        if (std::regex_search(lines[i], std::regex("\\b(write|pwrite64)\\(" + fd + ",")))
            writes.push_back(i);
    }
    ASSERT_EQ(writes.size(), 1u) << "one write";
    EXPECT_TRUE(std::regex_search(
        lines[writes[0]], std::regex("\\bwrite\\(" + fd + ", .*, " + std::to_string(c.bytes) +
                                     "\\) = " + std::to_string(c.bytes) + "$")))
        << lines[writes[0]];
    const size_t fileSynced = Find(lines, "fsync\\(" + fd + "\\) += 0", writes[0]);
    EXPECT_LT(fileSynced, closed) << "the file's fsync before it is closed";

    size_t lastSync = fileSynced;
    const size_t folderOpened =
        Find(lines, "openat\\(AT_FDCWD, \"sub\", [^)]*O_DIRECTORY[^)]*\\) = [0-9]+", fileSynced);
    if (c.newFile) {
        ASSERT_LT(folderOpened, lines.size()) << "the new file's folder is opened to flush";
        const std::string folderFd =
            lines[folderOpened].substr(lines[folderOpened].rfind("= ") + 2);
        lastSync = Find(lines, "fsync\\(" + folderFd + "\\) += 0", folderOpened);
        EXPECT_LT(lastSync, lines.size()) << "the new file's folder reaches the disk";
    } else {
        EXPECT_EQ(folderOpened, lines.size()) << "a file that was there has its entry already";
    }
    const size_t removed =
        Find(lines, "unlinkat\\([0-9]+, \"session-[^\"]*\\.recovery\", 0\\) = 0");
    ASSERT_LT(removed, lines.size()) << "the recovery file goes";
    EXPECT_LT(lastSync, removed) << "the save is on the disk before the recovery file goes";
    EXPECT_EQ(fs::file_size(dir / "sub" / name), c.newFile ? size_t(c.bytes) : 1000u);
    if (!c.newFile) {
        EXPECT_EQ(Read("sub/long").substr(size_t(c.bytes)), std::string(1000 - c.bytes, 'x'))
            << "the save overwrote the file's start and kept the rest";
    }
}

INSTANTIATE_TEST_SUITE_P(PictureAndPalette, EachSave, ::testing::ValuesIn(saveCases),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

struct FlushCase {
    const char* what;
    const char* name;    // typed at the prompt
    const char* failing; // the path whose fsync strace makes fail
    const char* error;   // as strace names it
    const char* message;
};

const FlushCase flushCases[] = {
    {"the file's flush fails", "sub/long", "sub/long", "EIO", "Path/File access error"},
    {"the file's flush finds the disk full", "sub/long", "sub/long", "ENOSPC", "Disk full"},
    {"the new file's folder fails to flush", "sub/new", "sub", "EIO", "Path/File access error"},
};

TEST_F(DurableSave, AFailingFlushIsAFailedSaveWithItsMessageAndTheWorkStaysUnsaved) {
    for (const FlushCase& c : flushCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "state");
        fs::remove(dir / "sub" / "new");
        Write("sub/long", std::string(1000, 'x'));
        Run("em<Space>");
        ASSERT_EQ(RecoveryFiles(), 1u);
        const std::string inject = "-P '" + (dir / c.failing).string() +
                                   "' -e trace=fsync -e inject=fsync:error=" + c.error;
        const std::string keys = std::string("ys") + c.name + "<Enter>";
        // The message waits for its key, and the editor with it.
        std::string said = Run(keys, inject);
        EXPECT_NE(said.find(std::string(c.message) + "\nidle\n"), std::string::npos) << said;
        EXPECT_NE(Read("trace.txt").find("(INJECTED)"), std::string::npos);
        // The key only takes the message away; the work is still unsaved and still kept.
        said = Run(keys + "q", inject);
        EXPECT_EQ(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(RecoveryFiles(), 1u);
        EXPECT_FALSE(fs::exists(dir / "sub" / "new")) << "a new file goes with its failed save";
        EXPECT_NE(Run("").find("Restore unsaved tile? [y/n]"), std::string::npos);
    }
}

} // namespace
