#include "convert/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/write_all.h"

namespace fs = std::filesystem;

namespace {

enum class Route {
    Staged,         // a regular file, or none yet: written beside it, then renamed over it
    Straight,       // a FIFO, a device or the like: written into
    StandardOutput, // "-"
};

struct OutputPlace {
    std::string name;   // for messages
    std::string target; // the file written: where the output's links end
    Route route = Route::Staged;
    bool keepsMode = false;
    mode_t mode = 0;
    std::string temporary; // beside target, once staged
};

// As many links in a chain as the system itself follows.
constexpr int mostLinks = 40;

std::string Failure(const std::string& name, int error) {
    return name + ": " + std::strerror(error);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name each link of a chain leads to, up to the first that is no link (and may be no
// file at all).
bool FollowLinks(const std::string& path, const std::string& name, std::string& target,
                 std::string& error) {
    fs::path at = path;
    for (int link = 0; link <= mostLinks; ++link) {
        struct stat st {};
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = at.string();
            return true;
        }
        std::error_code readError;
        const fs::path next = fs::read_symlink(at, readError);
        if (readError) {
            error = name + ": " + readError.message();
            return false;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    error = Failure(name, ELOOP);
    return false;
}

bool FindPlace(const std::string& path, OutputPlace& place, std::string& error) {
    place.name = OutputName(path);
    if (IsStandardOutput(path)) {
        place.route = Route::StandardOutput;
        return true;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = Failure(place.name, errno);
            return false;
        }
        // No file, or a link to none: the file is made where the links end.
        return FollowLinks(path, place.name, place.target, error);
    }
    if (!S_ISREG(st.st_mode)) {
        place.route = Route::Straight;
        place.target = path;
        return true;
    }
    struct stat there {};
    if (!FollowLinks(path, place.name, place.target, error))
        return false;
    if (stat(place.target.c_str(), &there) != 0 || !SameFile(st, there)) {
        error = place.name + ": cannot tell which file its links lead to";
        return false;
    }
    place.keepsMode = true;
    place.mode = st.st_mode & 07777;
    return true;
}

// Creates a file beside the target that no one else has, with the usual permissions.
int CreateTemporaryBeside(OutputPlace& place, std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        place.temporary =
            place.target + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = open(place.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    error = errno == EEXIST ? place.name + ": cannot find a free temporary name beside it"
                            : Failure(place.name, errno);
    place.temporary.clear();
    return -1;
}

void Discard(OutputPlace& place) {
    if (!place.temporary.empty())
        unlink(place.temporary.c_str());
    place.temporary.clear();
}

bool Stage(OutputPlace& place, const std::vector<uint8_t>& bytes, std::string& error) {
    const int fd = CreateTemporaryBeside(place, error);
    if (fd < 0)
        return false;
    bool written = WriteAll(fd, bytes.data(), bytes.size()) &&
                   (!place.keepsMode || fchmod(fd, place.mode) == 0);
    int failure = errno;
    if (close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written) {
        error = Failure(place.name, failure);
        Discard(place);
    }
    return written;
}

bool WriteStraight(const OutputPlace& place, const std::vector<uint8_t>& bytes,
                   std::string& error) {
    if (place.route == Route::StandardOutput) {
        if (WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()))
            return true;
        error = Failure(place.name, errno);
        return false;
    }
    const int fd = open(place.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    bool written = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
    int failure = errno;
    if (fd >= 0 && close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written)
        error = Failure(place.name, failure);
    return written;
}

bool Commit(OutputPlace& place, std::string& error) {
    if (std::rename(place.temporary.c_str(), place.target.c_str()) != 0) {
        error = Failure(place.name, errno);
        return false;
    }
    place.temporary.clear();
    return true;
}

void DiscardAll(std::vector<OutputPlace>& places) {
    for (OutputPlace& place : places)
        Discard(place);
}

// Where a path leads, for telling two names of one place apart before the file is there:
// through its links, its folder resolved.
fs::path Place(const std::string& path) {
    std::string target, error;
    if (!FollowLinks(path, path, target, error))
        target = path;
    const fs::path absolute = fs::absolute(target);
    std::error_code resolveError;
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), resolveError);
    return (resolveError ? absolute.parent_path() : folder) / absolute.filename();
}

} // namespace

bool IsStandardOutput(const std::string& path) {
    return path == "-";
}

std::string OutputName(const std::string& path) {
    return IsStandardOutput(path) ? "standard output" : path;
}

bool WriteOutputs(const std::vector<OutputFile>& outputs, std::string& error) {
    std::vector<OutputPlace> places(outputs.size());
    for (size_t i = 0; i < outputs.size(); ++i)
        if (!FindPlace(outputs[i].path, places[i], error))
            return false;
    for (size_t i = 0; i < outputs.size(); ++i)
        if (places[i].route == Route::Staged && !Stage(places[i], outputs[i].bytes, error)) {
            DiscardAll(places);
            return false;
        }
    for (size_t i = 0; i < outputs.size(); ++i)
        if (places[i].route != Route::Staged &&
            !WriteStraight(places[i], outputs[i].bytes, error)) {
            DiscardAll(places);
            return false;
        }
    for (OutputPlace& place : places)
        if (place.route == Route::Staged && !Commit(place, error)) {
            DiscardAll(places);
            return false;
        }
    return true;
}

bool WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    return WriteOutputs({{path, bytes}}, error);
}

bool WouldWriteOver(const std::string& output, const std::string& file) {
    struct stat a {};
    struct stat b {};
    if (IsStandardOutput(output))
        return fstat(STDOUT_FILENO, &a) == 0 && stat(file.c_str(), &b) == 0 && SameFile(a, b);
    if (stat(output.c_str(), &a) == 0 && stat(file.c_str(), &b) == 0)
        return SameFile(a, b);
    return Place(output) == Place(file);
}
