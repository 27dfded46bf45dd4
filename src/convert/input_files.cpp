#include "convert/input_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

std::string Mebibytes(size_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

} // namespace

bool ReadInputFile(const std::string& path, const InputKind& kind, std::vector<uint8_t>& bytes,
                   std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // One byte past the bound tells a file of the bound's size from a longer one.
    const size_t wanted = kind.readsOnlyTheFirstBytes ? kind.mostBytes : kind.mostBytes + 1;
    bytes.clear();
    uint8_t chunk[65536];
    while (bytes.size() < wanted) {
        const ssize_t got = read(fd, chunk, std::min(sizeof chunk, wanted - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(fd);
    if (bytes.size() > kind.mostBytes) {
        error = path + ": more than " + Mebibytes(kind.mostBytes) + ", too large for " + kind.name;
        return false;
    }
    return true;
}
