#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "file_test_support.h"
#include "platform/files.h"
#include "platform/program.h"

namespace {

constexpr int16_t File = 1;

// The message a service fails with, or "" when it succeeds.
std::string FailureOf(const std::function<void()>& service) {
    try {
        service();
    } catch (const FileFailure& failure) {
        CloseAllFiles();
        return failure.message;
    }
    CloseAllFiles();
    return "";
}

class FileServices : public InTempDirectory {};

TEST_F(FileServices, ReadModeOfAMissingFileFailsAndUpdateModeCreatesItEmpty) {
    EXPECT_EQ(FailureOf([] { OpenFile("GRASS1", File, ReadMode); }), "File not found");
    EXPECT_FALSE(std::filesystem::exists("GRASS1"));
    OpenFile("GRASS1", File, UpdateMode);
    CloseFile(File);
    ASSERT_TRUE(std::filesystem::exists("GRASS1"));
    EXPECT_EQ(std::filesystem::file_size("GRASS1"), 0u);
}

TEST_F(FileServices, WritesOverwriteInPlaceAndNeverShorten) {
    WriteWholeFile("big", Bytes(1000, 7));
    OpenFile("big", File, UpdateMode);
    WriteBytes(File, Bytes(404, 1).data(), 404);
    CloseFile(File);
    const Bytes after = ReadWholeFile("big");
    ASSERT_EQ(after.size(), 1000u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 404), Bytes(404, 1));
    EXPECT_EQ(Bytes(after.begin() + 404, after.end()), Bytes(596, 7));
}

TEST_F(FileServices, WritesLengthenAtTheEnd) {
    WriteWholeFile("short", {1, 2});
    OpenFile("short", File, UpdateMode);
    const uint8_t bytes[3] = {9, 8, 7};
    WriteBytes(File, bytes, 3);
    WriteBytes(File, bytes, 1);
    CloseFile(File);
    EXPECT_EQ(ReadWholeFile("short"), (Bytes{9, 8, 7, 9}));
}

TEST_F(FileServices, ReadsWalkThroughTheFileAndReadZerosPastItsEnd) {
    WriteWholeFile("three", {10, 20, 30});
    OpenFile("three", File, ReadMode);
    uint8_t first[2] = {99, 99};
    EXPECT_EQ(ReadBytes(File, first, 2), 2);
    uint8_t second[2] = {99, 99};
    EXPECT_EQ(ReadBytes(File, second, 2), 1);
    uint8_t third[3] = {99, 99, 99};
    EXPECT_EQ(ReadBytes(File, third, 3), 0);
    CloseFile(File);
    EXPECT_EQ(Bytes(first, first + 2), (Bytes{10, 20}));
    EXPECT_EQ(Bytes(second, second + 2), (Bytes{30, 0}));
    EXPECT_EQ(Bytes(third, third + 3), (Bytes{0, 0, 0}));
}

TEST_F(FileServices, EveryOpenStartsAtPositionZero) {
    WriteWholeFile("f", {1, 2, 3});
    uint8_t byte = 0;
    OpenFile("f", File, ReadMode);
    ReadBytes(File, &byte, 1);
    ReadBytes(File, &byte, 1);
    OpenFile("f", File, UpdateMode);
    ReadBytes(File, &byte, 1);
    CloseFile(File);
    EXPECT_EQ(byte, 1);
}

TEST_F(FileServices, ClosingANumberThatIsNotOpenDoesNothing) {
    const int before = OpenDescriptorCount();
    CloseFile(File);
    CloseFile(7);
    CloseFile(0);
    CloseFile(-3);
    CloseFile(1000);
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(FileServices, OnlyTheOpenNumberIsClosed) {
    WriteWholeFile("a", {1});
    WriteWholeFile("b", {2});
    OpenFile("a", 1, ReadMode);
    OpenFile("b", 2, ReadMode);
    CloseFile(1);
    uint8_t byte = 0;
    ReadBytes(2, &byte, 1);
    EXPECT_EQ(byte, 2);
    EXPECT_EQ(FailureOf([] {
                  uint8_t ignored;
                  ReadBytes(1, &ignored, 1);
              }),
              "Bad file number");
}

TEST_F(FileServices, EndingTheProgramClosesEveryFile) {
    WriteWholeFile("a", {1});
    const int before = OpenDescriptorCount();
    OpenFile("a", 1, ReadMode);
    OpenFile("a", 2, UpdateMode);
    OpenFile("a", LastFileNumber, ReadMode);
    EXPECT_EQ(OpenDescriptorCount(), before + 3);
    EXPECT_THROW(FatalError("File not found"), ProgramEnded);
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(FileServices, AnUpdateOpenOfAFileThatMayOnlyBeReadReadsButRefusesWrites) {
    WriteWholeFile("locked", {5, 6});
    if (!SetImmutable("locked", true))
        GTEST_SKIP() << "the immutable attribute is not available on this file system";
    OpenFile("locked", File, UpdateMode);
    uint8_t bytes[2] = {};
    ReadBytes(File, bytes, 2);
    EXPECT_EQ(Bytes(bytes, bytes + 2), (Bytes{5, 6}));
    EXPECT_EQ(FailureOf([&] { WriteBytes(File, bytes, 1); }), "Path/File access error");
}

struct FaultCase {
    const char* situation;
    std::function<std::string()> makeFault; // prepares the fault and gives the name to use
    OpenKind kind;
    bool write; // the fault shows once a write after the open goes out, at the close
    const char* message;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.situation;
}

std::string Missing() {
    return "GRASS1";
}

const FaultCase faultCases[] = {
    {"a missing file read", Missing, ReadMode, false, "File not found"},
    {"a missing directory, read", [] { return std::string("nodir/GRASS1"); }, ReadMode, false,
     "Path not found"},
    {"a missing directory, update", [] { return std::string("nodir/GRASS1"); }, UpdateMode, false,
     "Path not found"},
    {"a file used as a directory",
     [] {
         WriteWholeFile("plain", {1});
         return std::string("plain/GRASS1");
     },
     UpdateMode, false, "Path not found"},
    {"the wildcard star", [] { return std::string("*.pic"); }, UpdateMode, false, "Bad file name"},
    {"the wildcard question mark", [] { return std::string("GRASS?"); }, ReadMode, false,
     "Bad file name"},
    {"a name that is too long", [] { return std::string(300, 'a'); }, UpdateMode, false,
     "Bad file name"},
    {"a directory opened for update",
     [] {
         std::filesystem::create_directory("folder");
         return std::string("folder");
     },
     UpdateMode, false, "Path/File access error"},
    {"a new entry where none can be made", [] { return std::string("/proc/tesselcraft"); },
     UpdateMode, false, "Too many files"},
    {"a full device", [] { return std::string("/dev/full"); }, UpdateMode, true, "Disk full"},
};

class FileFaults : public InTempDirectory, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FileFaults, GiveTheirMessageAndLeaveNoFileOpen) {
    const FaultCase& fault = GetParam();
    const std::string name = fault.makeFault();
    const int before = OpenDescriptorCount();
    const std::string message = FailureOf([&] {
        OpenFile(name, File, fault.kind);
        if (fault.write) {
            const uint8_t byte = 1;
            WriteBytes(File, &byte, 1);
            CloseFile(File);
        }
    });
    EXPECT_EQ(message, fault.message) << fault.situation;
    EXPECT_EQ(OpenDescriptorCount(), before);
}

INSTANTIATE_TEST_SUITE_P(EachSituation, FileFaults, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return TestName(info.param.situation); });

TEST_F(FileServices, AFileHeldByARunningProgramIsPermissionDenied) {
    HeldProgram program("held");
    if (program.pid <= 0)
        GTEST_SKIP() << "no program could be run from the test directory";
    EXPECT_EQ(FailureOf([] { OpenFile("held", File, UpdateMode); }), "Permission denied");
}

TEST_F(FileServices, AMissingFileInADirectoryThatTakesNoEntriesIsTooManyFiles) {
    std::filesystem::create_directory("full");
    if (!SetImmutable("full", true))
        GTEST_SKIP() << "the immutable attribute is not available on this file system";
    EXPECT_EQ(FailureOf([] { OpenFile("full/GRASS1", File, UpdateMode); }), "Too many files");
}

TEST_F(FileServices, ADirectoryReadsAsAnAccessError) {
    std::filesystem::create_directory("folder");
    EXPECT_EQ(FailureOf([] {
                  OpenFile("folder", File, ReadMode);
                  uint8_t byte;
                  ReadBytes(File, &byte, 1);
              }),
              "Path/File access error");
}

} // namespace
