#include "recovery/recovery_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "platform/write_all.h"
#include "recovery/recovery_record.h"

namespace {

constexpr const char* FileEnding = ".recovery";
constexpr const char* NewFileEnding = ".tmp";
constexpr const char* AsideEnding = ".bad";

std::string folder;
// This session's file: its name once it has one, and the descriptor that holds its lock.
std::string sessionName;
int sessionFd = -1;
// The session's file was emptied, having been refused removal: it holds no work.
bool sessionEmptied;
// The leftovers claimed at the start, each with the descriptor that holds its lock.
struct Claimed {
    std::string name;
    int fd;
};
std::vector<Claimed> claimed;

void Close(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

int OpenFolder() {
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Makes the folder and any missing parents, private to the user.
bool MakeFolder() {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// The rename or removal is on the disk once the folder is.
void SyncAndTell(int folderFd) {
    fsync(folderFd);
    HostFilesChanged();
}

std::string NewSessionName() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return "session-" + std::to_string(getpid()) + "-" +
           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) +
           FileEnding;
}

bool EndsWith(const std::string& s, const std::string& ending) {
    return s.size() > ending.size() &&
           s.compare(s.size() - ending.size(), ending.size(), ending) == 0;
}

std::vector<std::string> NamesIn(int folderFd) {
    std::vector<std::string> names;
    const int listFd = dup(folderFd);
    DIR* directory = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!directory) {
        if (listFd >= 0)
            close(listFd);
        return names;
    }
    rewinddir(directory); // the copy shares its place in the listing with the folder's
    while (const dirent* entry = readdir(directory))
        names.push_back(entry->d_name);
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

// A new file whose editor ended while writing it, before the file had a name of its own:
// no one holds it and nothing else will ever remove it. (An editor caught between making
// its new file and locking it loses that one write, and makes it again at its next change.)
void RemoveAbandonedNewFiles(int folderFd) {
    bool removed = false;
    for (const std::string& name : NamesIn(folderFd)) {
        if (!EndsWith(name, std::string(FileEnding) + NewFileEnding))
            continue;
        struct stat status;
        const std::string finished = name.substr(0, name.size() - std::strlen(NewFileEnding));
        if (fstatat(folderFd, finished.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            continue; // removed with that file, whoever takes it
        const int fd =
            openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            removed = unlinkat(folderFd, name.c_str(), 0) == 0 || removed;
        close(fd);
    }
    if (removed)
        SyncAndTell(folderFd);
}

// Writes `bytes` over the file of that name in place, as long as it is still the file
// `held` is open on: the way to keep it up to date where the folder takes no new entry.
int RewriteInPlace(const std::string& name, int held, const std::string& bytes) {
    const int fd = open((folder + "/" + name).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat opened, kept;
    int error = 0;
    if (fstat(fd, &opened) != 0 || fstat(held, &kept) != 0 || opened.st_ino != kept.st_ino ||
        opened.st_dev != kept.st_dev)
        error = ENOENT;
    else if (!WriteAll(fd, bytes.data(), bytes.size()) || ftruncate(fd, off_t(bytes.size())) != 0 ||
             fsync(fd) != 0)
        error = errno;
    close(fd);
    if (error == 0)
        HostFilesChanged();
    return error;
}

// Takes hold of one file, never following a link and never reading past the size a
// recovery file can have. False when there is nothing to claim: the file is gone, another
// editor holds it, or it was empty and is removed.
bool ClaimFile(int folderFd, const std::string& name, Leftover& leftover, int& fd) {
    leftover = {name, Leftover::NotRecord, 0, {}};
    fd = -1;
    struct stat before;
    if (fstatat(folderFd, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISREG(before.st_mode))
        return true;
    fd = openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        // Made a link since, or a file this user may not open: that one is left as it is.
        if (errno != ELOOP)
            leftover = {name, Leftover::Refused, errno, {}};
        return true;
    }
    struct stat opened, now;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        Close(fd);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        Close(fd);
        return false;
    }
    // Its editor may have replaced it just before the lock was taken: then the name is a
    // newer file, which that editor holds.
    if (fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        now.st_ino != opened.st_ino || now.st_dev != opened.st_dev) {
        Close(fd);
        return false;
    }
    if (opened.st_size == 0) { // emptied by an editor that could not remove it
        if (unlinkat(folderFd, name.c_str(), 0) == 0)
            SyncAndTell(folderFd);
        Close(fd);
        return false;
    }
    if (opened.st_size < 0 || size_t(opened.st_size) > MaxRecoveryFileBytes)
        return true;
    std::string bytes(size_t(opened.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            leftover = {name, Leftover::Refused, errno, {}};
            Close(fd);
            return true;
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    bytes.resize(done);
    leftover = {name, Leftover::Readable, 0, std::move(bytes)};
    return true;
}

// The descriptor that holds the lock of the leftover claimed under that name, now the
// caller's to keep or close; -1 when none is.
int TakeClaim(const std::string& name) {
    for (auto c = claimed.begin(); c != claimed.end(); ++c)
        if (c->name == name) {
            const int fd = c->fd;
            claimed.erase(c);
            return fd;
        }
    return -1;
}

} // namespace

void StartRecoverySession(const std::string& newFolder) {
    Close(sessionFd);
    sessionEmptied = false;
    LetClaimedFilesGo();
    sessionName.clear();
    folder = newFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
}

namespace {
// The folder refused the new file with `error`; it may still let the session's file be
// written.
int WriteInPlaceAfter(int error, const std::string& bytes) {
    if (sessionFd < 0 || RewriteInPlace(sessionName, sessionFd, bytes) != 0)
        return error;
    sessionEmptied = false;
    return 0;
}
} // namespace

int WriteSessionFile(const std::string& bytes) {
    if (folder.empty())
        return ENOENT;
    int folderFd = OpenFolder();
    if (folderFd < 0 && (!MakeFolder() || (folderFd = OpenFolder()) < 0))
        return WriteInPlaceAfter(errno, bytes);
    if (sessionName.empty())
        sessionName = NewSessionName();
    const std::string newName = sessionName + NewFileEnding;
    int fd = openat(folderFd, newName.c_str(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    // Locked before it takes the session's name, so that the name never stands for a file
    // that no one holds.
    if (written)
        flock(fd, LOCK_EX | LOCK_NB);
    written = written && WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0 &&
              renameat(folderFd, newName.c_str(), folderFd, sessionName.c_str()) == 0;
    if (!written) {
        const int error = errno;
        Close(fd);
        unlinkat(folderFd, newName.c_str(), 0);
        close(folderFd);
        return WriteInPlaceAfter(error, bytes);
    }
    Close(sessionFd);
    sessionFd = fd;
    sessionEmptied = false;
    SyncAndTell(folderFd);
    close(folderFd);
    return 0;
}

namespace {
// Removes the file of that name; true when it is gone, the folder with it perhaps.
bool Removed(int folderFd, const std::string& name) {
    if (folderFd < 0)
        return errno == ENOENT;
    return unlinkat(folderFd, name.c_str(), 0) == 0 || errno == ENOENT;
}
} // namespace

int RemoveSessionFile() {
    if (sessionFd < 0 || sessionEmptied)
        return 0;
    const int folderFd = OpenFolder();
    const bool removed = Removed(folderFd, sessionName);
    const int error = errno;
    if (folderFd >= 0) {
        if (removed)
            unlinkat(folderFd, (sessionName + NewFileEnding).c_str(), 0);
        SyncAndTell(folderFd);
        close(folderFd);
    }
    if (removed) {
        Close(sessionFd);
        return 0;
    }
    // Kept, and held: the session may write into it again.
    if (RewriteInPlace(sessionName, sessionFd, "") != 0)
        return error;
    sessionEmptied = true;
    return 0;
}

bool SessionFileExists() {
    return sessionFd >= 0 && !sessionEmptied;
}

bool FolderBelongsToAnotherUser() {
    for (std::string path = folder; !path.empty();) {
        struct stat status;
        if (stat(path.c_str(), &status) == 0)
            return status.st_uid != geteuid();
        const size_t slash = path.rfind('/');
        path = slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
    }
    return false;
}

std::vector<Leftover> ClaimLeftovers() {
    LetClaimedFilesGo();
    std::vector<Leftover> found;
    if (folder.empty())
        return found;
    const int folderFd = OpenFolder();
    if (folderFd < 0)
        return found;
    RemoveAbandonedNewFiles(folderFd);
    for (const std::string& name : NamesIn(folderFd)) {
        if (!EndsWith(name, FileEnding))
            continue;
        Leftover leftover;
        int fd;
        if (!ClaimFile(folderFd, name, leftover, fd))
            continue;
        if (fd >= 0)
            claimed.push_back({name, fd});
        found.push_back(std::move(leftover));
    }
    close(folderFd);
    return found;
}

void AdoptClaimedFile(const std::string& name) {
    Close(sessionFd);
    sessionEmptied = false;
    sessionName = name;
    sessionFd = TakeClaim(name);
    // A file its editor was writing when it ended is no use to anyone.
    const int folderFd = OpenFolder();
    if (folderFd < 0)
        return;
    if (unlinkat(folderFd, (sessionName + NewFileEnding).c_str(), 0) == 0)
        SyncAndTell(folderFd);
    close(folderFd);
}

int RemoveClaimedFile(const std::string& name) {
    const int folderFd = OpenFolder();
    const bool removed = Removed(folderFd, name);
    int error = errno;
    if (folderFd >= 0) {
        unlinkat(folderFd, (name + NewFileEnding).c_str(), 0);
        SyncAndTell(folderFd);
        close(folderFd);
    }
    int fd = TakeClaim(name);
    if (removed || (fd >= 0 && RewriteInPlace(name, fd, "") == 0))
        error = 0;
    Close(fd);
    return error;
}

int SetClaimedFileAside(const std::string& name) {
    const int folderFd = OpenFolder();
    int error = folderFd < 0 ? errno : 0;
    if (folderFd >= 0) {
        if (renameat(folderFd, name.c_str(), folderFd, (name + AsideEnding).c_str()) != 0)
            error = errno;
        unlinkat(folderFd, (name + NewFileEnding).c_str(), 0);
        SyncAndTell(folderFd);
        close(folderFd);
    }
    int fd = TakeClaim(name);
    Close(fd);
    return error;
}

void LetClaimedFilesGo(const std::string& kept) {
    for (auto c = claimed.begin(); c != claimed.end();) {
        if (c->name == kept) {
            ++c;
            continue;
        }
        Close(c->fd);
        c = claimed.erase(c);
    }
}
