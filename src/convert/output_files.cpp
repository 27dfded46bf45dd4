#include "convert/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Failure(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

// Creates an empty file beside path that no one else has; the usual permissions apply.
bool CreateTemporaryBeside(const std::string& path, std::string& tempPath, int& fd,
                           std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return true;
        if (errno != EEXIST) {
            error = Failure(path);
            return false;
        }
    }
    error = path + ": cannot find a free temporary name beside it";
    return false;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

bool MoveIntoPlace(const std::string& tempPath, const std::string& path, std::string& error) {
    if (std::rename(tempPath.c_str(), path.c_str()) == 0)
        return true;
    error = Failure(path);
    unlink(tempPath.c_str());
    return false;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Failure(path);
        return false;
    }
    bytes.clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = Failure(path);
            close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(fd);
    return true;
}

bool StageOutputBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                      StagedOutput& staged, std::string& error) {
    int fd = -1;
    staged.path = path;
    if (!CreateTemporaryBeside(path, staged.temporaryPath, fd, error))
        return false;
    const bool written = WriteAll(fd, bytes);
    const int writeErrno = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        if (!written)
            errno = writeErrno;
        error = Failure(path);
        DiscardOutput(staged);
        return false;
    }
    return true;
}

bool StageOutputPng(const std::string& path, int width, int height, const uint8_t* pixels,
                    const Rgb8Palette& palette, StagedOutput& staged, std::string& error) {
    int fd = -1;
    staged.path = path;
    if (!CreateTemporaryBeside(path, staged.temporaryPath, fd, error))
        return false;
    close(fd);
    std::string pngError;
    if (!WriteIndexedPng(staged.temporaryPath, width, height, pixels, palette, pngError)) {
        // The writer names the file it was given; the user knows only the output's name.
        const std::string prefix = staged.temporaryPath + ": ";
        if (pngError.compare(0, prefix.size(), prefix) == 0)
            pngError.erase(0, prefix.size());
        error = path + ": " + pngError;
        DiscardOutput(staged);
        return false;
    }
    return true;
}

bool CommitOutput(const StagedOutput& staged, std::string& error) {
    return MoveIntoPlace(staged.temporaryPath, staged.path, error);
}

void DiscardOutput(const StagedOutput& staged) {
    unlink(staged.temporaryPath.c_str());
}

bool WriteOutputBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                      std::string& error) {
    StagedOutput staged;
    return StageOutputBytes(path, bytes, staged, error) && CommitOutput(staged, error);
}

bool WriteOutputPng(const std::string& path, int width, int height, const uint8_t* pixels,
                    const Rgb8Palette& palette, std::string& error) {
    StagedOutput staged;
    return StageOutputPng(path, width, height, pixels, palette, staged, error) &&
           CommitOutput(staged, error);
}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
