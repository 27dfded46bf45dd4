// Every way a load or save can fail, made with real faults of the file system: a full
// device, a full file system, a directory, a missing directory, a file that may only be
// read (for root too), a name longer than a line, a file that vanishes between the
// existence check and the open. Each shows its message, the editor goes on, and the Tile,
// the palette, the screen and every file on disk are exactly as before.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/ports.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace fs = std::filesystem;

namespace {

// Pictures are edited and palettes inverted before the failing command, so that anything
// lost would show.
constexpr const char* EditedPicture = "em<Space><Right>mm<Space>";
constexpr const char* InvertedPalette = "i";

Bytes TileBytes() {
    const auto* bytes = reinterpret_cast<const uint8_t*>(editor.Tile);
    return Bytes(bytes, bytes + 2 * TileWords);
}

// What the working directory holds: every path with its kind, mode and bytes.
struct Entry {
    fs::file_type type;
    fs::perms perms;
    Bytes bytes;
    bool operator==(const Entry&) const = default;
};
using DiskImage = std::map<std::string, Entry>;

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.bytes.size() << " bytes, mode " << std::oct << int(entry.perms) << std::dec;
}

DiskImage Disk() {
    DiskImage image;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        const fs::file_status status = entry.symlink_status();
        Entry& e = image[entry.path().string()];
        e.type = status.type();
        e.perms = status.permissions();
        if (status.type() == fs::file_type::regular)
            e.bytes = ReadWholeFile(entry.path().string());
    }
    return image;
}

std::string Listing(const DiskImage& image) {
    std::string text;
    for (const auto& [path, entry] : image)
        text += path + " (" + std::to_string(entry.bytes.size()) + " bytes) ";
    return text;
}

// Everything a failed command must leave as it was.
struct EditorImage {
    std::vector<uint8_t> screen;
    Bytes tile, palette;
    int16_t mode;
    bool operator==(const EditorImage&) const = default;
};

EditorImage Editor() {
    return {ScreenSnapshot(), TileBytes(), Bytes(DacEntries().begin(), DacEntries().end()),
            editor.mode};
}

// A file system of 64 KiB mounted at FULL and filled to the last byte. Needs the right to
// mount; false where it is not given.
bool MountFullFileSystem() {
    fs::create_directory("FULL");
    if (mount("tesselcraft-full", "FULL", "tmpfs", 0, "size=64k") != 0)
        return false;
    std::FILE* filler = std::fopen("FULL/filler", "wb");
    if (!filler)
        return false;
    const Bytes block(4096, 0x5A);
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
    return true;
}

// Makes the file `name` vanish at the moment the next open of it has found it: the open
// goes on with the file it found, a later open by the name finds nothing. Holds while the
// object lives; `armed` is false where the system gives no notice of opens.
class VanishOnOpen {
  public:
    explicit VanishOnOpen(const std::string& name) {
        notices = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (notices < 0 || pipe2(stop, O_CLOEXEC) != 0 ||
            fanotify_mark(notices, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, name.c_str()) != 0)
            return;
        armed = true;
        listener = std::thread([this, name] {
            pollfd waits[2] = {{notices, POLLIN, 0}, {stop[0], POLLIN, 0}};
            if (poll(waits, 2, -1) <= 0 || !(waits[0].revents & POLLIN))
                return;
            fanotify_event_metadata event{};
            if (read(notices, &event, sizeof event) != ssize_t(sizeof event))
                return;
            unlink(name.c_str());
            const fanotify_response allow{event.fd, FAN_ALLOW};
            [[maybe_unused]] const ssize_t sent = write(notices, &allow, sizeof allow);
            close(event.fd);
        });
    }
    ~VanishOnOpen() {
        if (listener.joinable()) {
            [[maybe_unused]] const ssize_t sent = write(stop[1], "x", 1);
            listener.join();
        }
        for (const int descriptor : {notices, stop[0], stop[1]})
            if (descriptor >= 0)
                close(descriptor);
    }
    bool armed = false;

  private:
    int notices = -1;
    int stop[2] = {-1, -1};
    std::thread listener;
};

struct FaultCase {
    const char* situation;
    const char* command; // "el", "es": picture in EditMode; "l", "s": palette in PaletteMode
    std::function<std::string()> makeFault; // the name to type; "" when it cannot be made
    const char* message;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.situation;
}

std::string Named(const char* name) {
    return name;
}
std::string Folder() {
    fs::create_directory("folder");
    return "folder";
}
std::string ImmutableFile() {
    WriteWholeFile("LOCKED", Bytes(1000, 0x33));
    return SetImmutable("LOCKED", true) ? "LOCKED" : "";
}
std::string FullFileSystem() {
    return MountFullFileSystem() ? "FULL/NEW" : "";
}

const FaultCase faultCases[] = {
    {"picture save onto a full device", "es", [] { return Named("/dev/full"); }, "Disk full"},
    {"palette save onto a full device", "s", [] { return Named("/dev/full"); }, "Disk full"},
    {"picture save onto a full file system", "es", FullFileSystem, "Disk full"},
    {"palette save onto a full file system", "s", FullFileSystem, "Disk full"},
    {"picture load of a directory", "el", Folder, "Path/File access error"},
    {"picture save onto a directory", "es", Folder, "Path/File access error"},
    {"palette load of a directory", "l", Folder, "Path/File access error"},
    {"palette save onto a directory", "s", Folder, "Path/File access error"},
    {"picture load from a missing directory", "el", [] { return Named("nodir/P"); },
     "Path not found"},
    {"picture save into a missing directory", "es", [] { return Named("nodir/P"); },
     "Path not found"},
    {"palette load from a missing directory", "l", [] { return Named("nodir/P"); },
     "Path not found"},
    {"palette save into a missing directory", "s", [] { return Named("nodir/P"); },
     "Path not found"},
    {"picture save onto an immutable file", "es", ImmutableFile, "Path/File access error"},
    {"palette save onto an immutable file", "s", ImmutableFile, "Path/File access error"},
};

class RealFileFaults : public InTempDirectory {
  protected:
    void TearDown() override {
        umount2("FULL", MNT_DETACH);
        InTempDirectory::TearDown();
    }

    // Runs the prefix alone, then the prefix with the failing command; checks the message
    // on the MessageRow while the editor waits, and, once the next key has dismissed it,
    // that nothing is lost. `armFault` runs before the failing run.
    void ExpectFailureLosesNothing(
        const std::string& prefix, const std::string& command, const std::string& name,
        const std::string& message, const std::function<void()>& armFault = [] {}) {
        RunKeys(prefix);
        const EditorImage before = Editor();
        const std::string keys = prefix + command + name + "<Enter>";
        const DiskImage disk = Disk();
        const int descriptors = OpenDescriptorCount();

        armFault();
        EXPECT_EQ(RunKeys(keys), RunOutcome::Idle);
        EXPECT_EQ(TextAt(19, 2, 30), message + std::string(30 - message.size(), ' '))
            << "typed " << name;
        EXPECT_EQ(OpenDescriptorCount(), descriptors);

        // The key after the message only dismisses it: "c" would leave EditMode, "l" would
        // start another load.
        armFault();
        EXPECT_EQ(RunKeys(keys + (command[0] == 'e' ? "c" : "l")), RunOutcome::Idle);
        EXPECT_TRUE(Editor() == before) << "the editor changed after " << keys;
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
        EXPECT_EQ(Disk(), disk) << "before: " << Listing(disk) << "\nafter: " << Listing(Disk());
    }
};

class EachFault : public RealFileFaults, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EachFault, ShowsItsMessageAndLosesNothing) {
    const FaultCase& fault = GetParam();
    const std::string name = fault.makeFault();
    if (name.empty())
        GTEST_SKIP() << "this fault cannot be made here";
    const std::string command = fault.command;
    ExpectFailureLosesNothing(command[0] == 'e' ? EditedPicture : InvertedPalette, command, name,
                              fault.message);
}

INSTANTIATE_TEST_SUITE_P(RealFaults, EachFault, ::testing::ValuesIn(faultCases),
                         [](const auto& info) { return TestName(info.param.situation); });

// The file is there when the load proves that it exists and gone when the load opens it
// for reading: the load must not make an empty file of that name and read it as the tile.
TEST_F(RealFileFaults, AFileThatVanishesAfterTheExistenceCheck) {
    for (const char* command : {"el", "l"}) {
        SCOPED_TRACE(command);
        const Bytes contents(404, 0x77);
        std::unique_ptr<VanishOnOpen> vanish;
        const auto arm = [&] {
            vanish.reset();
            WriteWholeFile("GOING", contents);
            vanish = std::make_unique<VanishOnOpen>("GOING");
        };
        arm();
        if (!vanish->armed)
            GTEST_SKIP() << "no open notices on this system";
        vanish.reset();
        fs::remove("GOING");
        // What the disk must hold afterwards: the file is gone, as the fault made it.
        const std::string prefix = command[0] == 'e' ? EditedPicture : InvertedPalette;
        RunKeys(prefix);
        const EditorImage before = Editor();
        const DiskImage disk = Disk();

        arm();
        EXPECT_EQ(RunKeys(prefix + command + "GOING<Enter>"), RunOutcome::Idle);
        EXPECT_EQ(TextAt(19, 2, 15), "File not found ");
        arm();
        RunKeys(prefix + command + "GOING<Enter>c");
        vanish.reset();
        EXPECT_TRUE(Editor() == before);
        EXPECT_EQ(Disk(), disk) << Listing(Disk());
    }
}

// A name can be no longer than the prompt's line: what is typed past 255 characters is
// refused with a beep, and the name saved and loaded is the line's 255.
TEST_F(RealFileFaults, ANameLongerThanTheLineIsCutAtTheLine) {
    const std::string typed(300, 'N');
    const std::string kept(255, 'N');
    RunKeys(std::string(EditedPicture) + "es" + typed + "<Enter>");
    EXPECT_EQ(BeepCount(), 45);
    const Bytes saved = TileBytes();
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(ReadWholeFile(kept), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

    // Loading the longer name loads the same file.
    RunKeys("el" + typed + "<Enter>");
    EXPECT_EQ(TileBytes(), saved);
}

// A missing file whose name is as long as the line allows is only a missing file.
TEST_F(RealFileFaults, ALoadOfTheLongestNameThatIsMissing) {
    ExpectFailureLosesNothing(EditedPicture, "el", std::string(255, 'M'), "File not found");
}

// Runs the checks in a child process that has given up root for nobody, since file modes
// hold only for a user other than root. Returns the child's exit status: 0 when every
// check held, 1 a wrong message, 2 the editor changed, 3 root could not be given up, -1 no
// child ran.
template <typename Checks> int ExitStatusWithoutRoot(Checks checks) {
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        constexpr gid_t Nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(3);
        _exit(checks());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// For the child: after the prefix, the command and the name, row 19 shows the message, and
// the key that dismisses it leaves the editor as it was before the command.
int FailureLeavesTheEditorAsItWas(const std::string& prefix, const std::string& command,
                                  const std::string& name, const std::string& message) {
    RunKeys(prefix);
    const EditorImage before = Editor();
    const std::string keys = prefix + command + name + "<Enter>";
    RunKeys(keys);
    if (TextAt(19, 2, int(message.size())) != message) {
        std::fprintf(stderr, "%s%s: row 19 shows \"%s\"\n", command.c_str(), name.c_str(),
                     TextAt(19, 2, 30).c_str());
        return 1;
    }
    RunKeys(keys + "c");
    if (!(Editor() == before)) {
        std::fprintf(stderr, "%s%s: the editor changed\n", command.c_str(), name.c_str());
        return 2;
    }
    return 0;
}

// The save runs without root, onto a file of root's that it may only read.
TEST_F(RealFileFaults, ASaveOntoAFileThatMayOnlyBeReadWithoutRoot) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give it up";
    WriteWholeFile("READONLY", Bytes(1000, 0x44));
    fs::permissions("READONLY",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const DiskImage disk = Disk();

    const int status = ExitStatusWithoutRoot([] {
        for (const char* command : {"es", "s"}) {
            const std::string prefix = command[0] == 'e' ? EditedPicture : InvertedPalette;
            if (const int failed = FailureLeavesTheEditorAsItWas(prefix, command, "READONLY",
                                                                 "Path/File access error"))
                return failed;
        }
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: wrong message, 2: editor changed, 3: no setuid";
    EXPECT_EQ(Disk(), disk);
}

// A directory the user may not enter hides whether the file in it exists: that is an
// access refusal for loads and saves alike, not a directory that takes no new entries.
TEST_F(RealFileFaults, AFileInADirectoryThatMayNotBeEnteredWithoutRoot) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give it up";
    fs::create_directory("SEALED");
    WriteWholeFile("SEALED/TILE", Bytes(1000, 0x44));
    fs::permissions("SEALED", fs::perms::owner_all);
    fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const DiskImage disk = Disk();

    const int status = ExitStatusWithoutRoot([] {
        for (const char* command : {"es", "s", "el", "l"})
            for (const char* name : {"SEALED/TILE", "SEALED/NEW"}) {
                const std::string prefix = command[0] == 'e' ? EditedPicture : InvertedPalette;
                if (const int failed = FailureLeavesTheEditorAsItWas(
                        prefix, command, name, "Path/File access error        "))
                    return failed;
            }
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: wrong message, 2: editor changed, 3: no setuid";
    EXPECT_EQ(Disk(), disk);
}

} // namespace
