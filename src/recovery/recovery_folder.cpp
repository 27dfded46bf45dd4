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
#include "recovery/recovery_record.h"

namespace {

constexpr const char* FileEnding = ".recovery";
constexpr const char* NewFileEnding = ".tmp";
constexpr const char* AsideEnding = ".bad";

std::string folder;
// This session's file: its name once it has one, and the descriptor that holds its lock.
std::string sessionName;
int sessionFd = -1;
// The leftover being offered, and its descriptor (-1 for one that could not be opened).
std::string claimedName;
int claimedFd = -1;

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

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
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

void ForgetClaim() {
    Close(claimedFd);
    claimedName.clear();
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
    return names;
}

struct Candidate {
    std::string name;
    timespec modified;
};

std::vector<Candidate> CandidatesNewestFirst(int folderFd) {
    std::vector<Candidate> found;
    for (const std::string& name : NamesIn(folderFd)) {
        struct stat status;
        if (EndsWith(name, FileEnding) &&
            fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            found.push_back({name, status.st_mtim});
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.modified.tv_sec != b.modified.tv_sec)
            return a.modified.tv_sec > b.modified.tv_sec;
        if (a.modified.tv_nsec != b.modified.tv_nsec)
            return a.modified.tv_nsec > b.modified.tv_nsec;
        return a.name > b.name;
    });
    return found;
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

enum class Claim { Held, Gone, Unreadable, Readable };

// Takes hold of one file, never following a link and never reading past the size a
// recovery file can have.
Claim ClaimFile(int folderFd, const std::string& name, std::string& bytes) {
    struct stat before;
    if (fstatat(folderFd, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0)
        return Claim::Gone;
    if (!S_ISREG(before.st_mode))
        return Claim::Unreadable;
    int fd = openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Claim::Gone : Claim::Unreadable;
    struct stat opened, now;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return Claim::Unreadable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(fd);
        return Claim::Held;
    }
    // Its editor may have replaced it just before the lock was taken: then the name is a
    // newer file, which that editor holds.
    if (fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        now.st_ino != opened.st_ino || now.st_dev != opened.st_dev) {
        close(fd);
        return Claim::Held;
    }
    claimedFd = fd;
    if (opened.st_size < 0 || size_t(opened.st_size) > MaxRecoveryFileBytes)
        return Claim::Unreadable;
    bytes.assign(size_t(opened.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Claim::Unreadable;
        if (n == 0)
            break;
        done += size_t(n);
    }
    bytes.resize(done);
    return Claim::Readable;
}

} // namespace

void StartRecoverySession(const std::string& newFolder) {
    Close(sessionFd);
    ForgetClaim();
    sessionName.clear();
    folder = newFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
}

bool WriteSessionFile(const std::string& bytes) {
    if (folder.empty())
        return false;
    int folderFd = OpenFolder();
    if (folderFd < 0 && (!MakeFolder() || (folderFd = OpenFolder()) < 0))
        return false;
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
    written = written && WriteAll(fd, bytes) && fsync(fd) == 0 &&
              renameat(folderFd, newName.c_str(), folderFd, sessionName.c_str()) == 0;
    if (!written) {
        Close(fd);
        unlinkat(folderFd, newName.c_str(), 0);
        close(folderFd);
        return false;
    }
    Close(sessionFd);
    sessionFd = fd;
    SyncAndTell(folderFd);
    close(folderFd);
    return true;
}

bool RemoveSessionFile() {
    if (sessionFd < 0)
        return true;
    const int folderFd = OpenFolder();
    if (folderFd < 0)
        return false;
    const bool removed = unlinkat(folderFd, sessionName.c_str(), 0) == 0 || errno == ENOENT;
    unlinkat(folderFd, (sessionName + NewFileEnding).c_str(), 0);
    if (removed)
        Close(sessionFd);
    SyncAndTell(folderFd);
    close(folderFd);
    return removed;
}

bool SessionFileExists() {
    return sessionFd >= 0;
}

Leftover ClaimNewestLeftover(std::string& bytes) {
    ForgetClaim();
    if (folder.empty())
        return Leftover::None;
    const int folderFd = OpenFolder();
    if (folderFd < 0)
        return Leftover::None;
    RemoveAbandonedNewFiles(folderFd);
    Leftover result = Leftover::None;
    for (const Candidate& candidate : CandidatesNewestFirst(folderFd)) {
        const Claim claim = ClaimFile(folderFd, candidate.name, bytes);
        if (claim == Claim::Held || claim == Claim::Gone)
            continue;
        claimedName = candidate.name;
        result = claim == Claim::Readable ? Leftover::Readable : Leftover::Unreadable;
        break;
    }
    close(folderFd);
    return result;
}

void AdoptClaimedFile() {
    Close(sessionFd);
    sessionName = claimedName;
    sessionFd = claimedFd;
    claimedFd = -1;
    claimedName.clear();
    // A file its editor was writing when it ended is no use to anyone.
    const int folderFd = OpenFolder();
    if (folderFd < 0)
        return;
    if (unlinkat(folderFd, (sessionName + NewFileEnding).c_str(), 0) == 0)
        SyncAndTell(folderFd);
    close(folderFd);
}

void RemoveClaimedFile() {
    const int folderFd = OpenFolder();
    if (folderFd >= 0 && !claimedName.empty()) {
        unlinkat(folderFd, claimedName.c_str(), 0);
        unlinkat(folderFd, (claimedName + NewFileEnding).c_str(), 0);
        SyncAndTell(folderFd);
    }
    if (folderFd >= 0)
        close(folderFd);
    ForgetClaim();
}

void SetClaimedFileAside() {
    const int folderFd = OpenFolder();
    if (folderFd >= 0 && !claimedName.empty()) {
        renameat(folderFd, claimedName.c_str(), folderFd, (claimedName + AsideEnding).c_str());
        unlinkat(folderFd, (claimedName + NewFileEnding).c_str(), 0);
        SyncAndTell(folderFd);
    }
    if (folderFd >= 0)
        close(folderFd);
    ForgetClaim();
}
