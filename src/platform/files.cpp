#include "platform/files.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/write_all.h"

namespace {

struct FileSlot {
    bool open;
    int descriptor;
    bool created;     // the open made the file, which was missing
    bool readOnly;    // an UpdateMode open of a file that may only be read
    std::string name; // as opened, to remove a file the open made
    // The bytes written since the last flush, which belong at the descriptor's offset (a read
    // flushes them first): a whole save goes to the file in one write when it is closed.
    std::string pending;
    bool written; // since the open: the close brings the file to the disk
};
FileSlot slots[LastFileNumber + 1];

// What the editor was doing when the host refused.
enum FileStep {
    OpeningToRead,   // ReadMode, or the read-only retry of UpdateMode
    OpeningToUpdate, // UpdateMode on a file that is present
    Creating,        // UpdateMode on a file that is missing
    Reading,
    Writing
};

std::string ParentDirectory(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return name.substr(0, slash);
}

bool DirectoryExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The one place where host errors become the messages the user sees.
//
//   host error                                   message
//   ENAMETOOLONG, EINVAL, EILSEQ                 "Bad file name"   (also: names with * or ?)
//   ENOTDIR, ELOOP; ENOENT when a directory of
//     the path is missing                        "Path not found"
//   ENOENT while opening to read                 "File not found"
//   any refusal to create a missing file in a
//     directory that exists; EMFILE, ENFILE      "Too many files"
//   ETXTBSY, EBUSY, EAGAIN, EDEADLK, ENOLCK:
//     another program holds the file             "Permission denied"
//   ENOSPC, EDQUOT, EFBIG while writing; a
//     write that moves no byte                   "Disk full"
//   anything else: EACCES, EPERM, EROFS, EISDIR,
//     EBADF (a write to a read-only open), EIO   "Path/File access error"
std::string FailureMessage(int hostError, FileStep step, const std::string& name) {
    if (hostError == ENAMETOOLONG || hostError == EINVAL || hostError == EILSEQ)
        return "Bad file name";
    if (hostError == ENOTDIR || hostError == ELOOP)
        return "Path not found";
    if (hostError == ENOENT && !DirectoryExists(ParentDirectory(name)))
        return "Path not found";
    if (hostError == ENOENT && step == OpeningToRead)
        return "File not found";
    if (step == Creating || hostError == EMFILE || hostError == ENFILE)
        return "Too many files";
    if (hostError == ETXTBSY || hostError == EBUSY || hostError == EAGAIN ||
        hostError == EWOULDBLOCK || hostError == EDEADLK || hostError == ENOLCK)
        return "Permission denied";
    if (step == Writing && (hostError == ENOSPC || hostError == EDQUOT || hostError == EFBIG))
        return "Disk full";
    return "Path/File access error";
}

[[noreturn]] void Fail(int hostError, FileStep step, const std::string& name) {
    throw FileFailure{FailureMessage(hostError, step, name)};
}

FileSlot& OpenSlot(int16_t fileNumber) {
    if (fileNumber < 1 || fileNumber > LastFileNumber || !slots[fileNumber].open)
        throw FileFailure{"Bad file number"};
    return slots[fileNumber];
}

// Names with wildcards are no file names, and the empty name names no file.
std::string CheckedName(std::string_view requested) {
    std::string name(requested);
    if (name.empty() || name.find_first_of(std::string("*?\0", 3)) != std::string::npos)
        throw FileFailure{"Bad file name"};
    return name;
}

bool IsReadOnlyRefusal(int hostError) {
    return hostError == EACCES || hostError == EPERM || hostError == EROFS;
}

// A present file is opened as it is; a missing one is made, and `created` says so.
int OpenForUpdate(const std::string& name, bool& created, bool& readOnly) {
    created = false;
    readOnly = false;
    int descriptor = open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor >= 0)
        return descriptor;
    if (errno == ENOENT) {
        descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = descriptor >= 0;
        // Present after all (made meanwhile, or a link to a missing file): opened as any.
        if (descriptor < 0 && errno == EEXIST)
            descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor >= 0)
            return descriptor;
    }
    const int refusal = errno;
    struct stat status;
    const bool present = stat(name.c_str(), &status) == 0;
    // Only a file known to be missing was refused a new entry; a path that may not be
    // searched hides whether it is there at all.
    if (!present && errno == ENOENT)
        Fail(refusal, Creating, name);
    if (!present || !IsReadOnlyRefusal(refusal))
        Fail(refusal, OpeningToUpdate, name);
    // A file that may only be read is still opened, for reading only.
    const int reading = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (reading < 0)
        Fail(errno, OpeningToRead, name);
    readOnly = true;
    return reading;
}

// What a pipe or a device cannot flush it has no need to.
bool Synced(int descriptor) {
    return fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
}

// All the bytes at the descriptor's offset, normally in one write: 0, or why not (a write
// that moves no byte finds the disk full).
// A name made, renamed or removed is on the disk once the folder that holds it is: 0, or
// why not. A folder that may not be read cannot be opened to flush; its entries go out with
// the file system's own next flush.
int SyncFolder(const std::string& name) {
    const int folder = open(ParentDirectory(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return 0;
    const int refusal = Synced(folder) ? 0 : errno;
    close(folder);
    return refusal;
}

void WritePending(FileSlot& slot) {
    const int refusal =
        WriteAll(slot.descriptor, slot.pending.data(), slot.pending.size()) ? 0 : errno;
    slot.pending.clear();
    if (refusal != 0)
        Fail(refusal, Writing, "");
}

// Everything written reaches the disk, and so does the folder's entry of a file the open
// made: only then is a save done.
void FlushToDisk(FileSlot& slot) {
    WritePending(slot);
    if (!slot.written)
        return;
    if (!Synced(slot.descriptor))
        Fail(errno, Writing, "");
    if (!slot.created)
        return;
    if (const int refusal = SyncFolder(slot.name); refusal != 0)
        Fail(refusal, Writing, "");
}

} // namespace

void OpenFile(std::string_view requested, int16_t fileNumber, OpenKind kind) {
    if (fileNumber < 1 || fileNumber > LastFileNumber)
        throw FileFailure{"Bad file number"};
    const std::string name = CheckedName(requested);
    CloseFile(fileNumber);
    int descriptor;
    bool created = false, readOnly = kind == ReadMode;
    if (kind == ReadMode) {
        descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            Fail(errno, OpeningToRead, name);
    } else {
        descriptor = OpenForUpdate(name, created, readOnly);
    }
    slots[fileNumber] = {true, descriptor, created, readOnly, name, {}, false};
}

uint16_t ReadBytes(int16_t fileNumber, void* destination, uint16_t count) {
    FileSlot& slot = OpenSlot(fileNumber);
    WritePending(slot); // a read sees what was written before it
    auto* bytes = static_cast<uint8_t*>(destination);
    size_t moved = 0;
    while (moved < count) {
        const ssize_t got = read(slot.descriptor, bytes + moved, count - moved);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(errno, Reading, "");
        if (got == 0)
            break;
        moved += size_t(got);
    }
    std::memset(bytes + moved, 0, count - moved);
    return uint16_t(moved);
}

void WriteBytes(int16_t fileNumber, const void* source, uint16_t count) {
    FileSlot& slot = OpenSlot(fileNumber);
    if (slot.readOnly)
        Fail(EBADF, Writing, "");
    slot.pending.append(static_cast<const char*>(source), count);
    slot.written = true;
}

void CloseFile(int16_t fileNumber) {
    if (fileNumber < 1 || fileNumber > LastFileNumber || !slots[fileNumber].open)
        return;
    // A failed flush leaves the file open, for the caller to discard.
    FlushToDisk(slots[fileNumber]);
    close(slots[fileNumber].descriptor);
    slots[fileNumber] = {};
}

bool FileWasCreated(int16_t fileNumber) {
    return fileNumber >= 1 && fileNumber <= LastFileNumber && slots[fileNumber].open &&
           slots[fileNumber].created;
}

void DiscardFile(int16_t fileNumber) {
    if (fileNumber < 1 || fileNumber > LastFileNumber || !slots[fileNumber].open)
        return;
    const FileSlot slot = slots[fileNumber];
    close(slot.descriptor);
    slots[fileNumber] = {};
    if (slot.created)
        unlink(slot.name.c_str());
}

void CloseAllFiles() {
    for (int16_t number = 1; number <= LastFileNumber; ++number) {
        try {
            CloseFile(number);
        } catch (const FileFailure&) {
            DiscardFile(number);
        }
    }
}

namespace {
// The file a write in place of `name` reaches: where a symbolic link leads, link after link,
// a link relative to its own folder; the name itself where it is no link. The file there may
// be missing.
std::string LinkedFile(const std::string& name) {
    std::string path = name;
    for (int links = 0; links < 40; ++links) {
        std::string leadsTo(256, '\0');
        ssize_t length;
        while ((length = readlink(path.c_str(), leadsTo.data(), leadsTo.size())) ==
               ssize_t(leadsTo.size()))
            leadsTo.resize(2 * leadsTo.size());
        if (length <= 0)
            return path;
        leadsTo.resize(size_t(length));
        const size_t slash = path.rfind('/');
        path = leadsTo.front() == '/' || slash == std::string::npos
                   ? leadsTo
                   : path.substr(0, slash + 1) + leadsTo;
    }
    Fail(ELOOP, OpeningToUpdate, name);
}

// Writes the bytes into a new file beside `name` and returns that file's name, the bytes
// on the disk with the permissions `name` has where it is a file; a failure leaves no such
// file.
std::string StageBeside(const std::string& name, std::string_view bytes) {
    struct stat old;
    const bool replacing = stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t permissions = replacing ? old.st_mode & 0777 : 0666;
    std::string staged;
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0; ++attempt) {
        staged = name + ".new" + std::to_string(getpid()) +
                 (attempt ? "-" + std::to_string(attempt) : "");
        descriptor = open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (descriptor < 0 && (errno != EEXIST || attempt == 99))
            Fail(errno, Creating, staged);
    }
    // Made with no bit the old file lacks, so the new bytes are never more open than the old
    // ones were; then given every bit it had, whatever the umask took.
    int refusal = replacing && fchmod(descriptor, permissions) != 0 ? errno : 0;
    if (refusal == 0)
        refusal = WriteAll(descriptor, bytes.data(), bytes.size()) ? 0 : errno;
    if (refusal == 0 && fsync(descriptor) != 0)
        refusal = errno;
    close(descriptor);
    if (refusal != 0) {
        unlink(staged.c_str());
        Fail(refusal, Writing, staged);
    }
    return staged;
}
} // namespace

void ReplaceWholeFile(std::string_view requested, std::optional<std::string_view> bytes) {
    // Removed, a link goes itself: a file elsewhere, which other links may share, stays.
    const std::string name = bytes ? LinkedFile(CheckedName(requested)) : CheckedName(requested);
    if (bytes) {
        const std::string staged = StageBeside(name, *bytes);
        if (rename(staged.c_str(), name.c_str()) != 0) {
            const int refusal = errno;
            unlink(staged.c_str());
            Fail(refusal, OpeningToUpdate, name);
        }
    } else if (unlink(name.c_str()) != 0) {
        if (errno == ENOENT && DirectoryExists(ParentDirectory(name)))
            return;
        Fail(errno, OpeningToUpdate, name);
    }
    // The name stands for the new bytes already: a folder that fails to flush now leaves
    // the change to the file system's own next flush.
    SyncFolder(name);
    HostFilesChanged();
}

void FatalError(std::string_view message) {
    NewLine();
    PrintText(message, true);
    WaitAndEndProgram();
}

void WaitAndEndProgram() {
    if (HostKeyboardIsPerson()) {
        NewLine();
        PrintText("Hit any key to return to system", false);
        // Keys still arriving from the moment of the failure must not end the report unread.
        const auto pauseEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < pauseEnd) {
            HostPumpEvents();
            HostIdle();
        }
        HostPumpEvents();
        DiscardKeys();
        WaitKey();
        NewLine();
    }
    EndProgram();
}
