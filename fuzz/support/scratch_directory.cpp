#include "support/scratch_directory.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
std::filesystem::path startDirectory;
std::filesystem::path scratchDirectory;

[[noreturn]] void Give(const char* what) {
    std::perror(what);
    std::abort();
}
} // namespace

void EnterScratchDirectory() {
    if (startDirectory.empty())
        startDirectory = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tesselcraft-fuzz-XXXXXX");
    if (!mkdtemp(pattern.data()))
        Give("mkdtemp");
    scratchDirectory = pattern;
    if (chdir(scratchDirectory.c_str()) != 0)
        Give("chdir");
}

void LeaveScratchDirectory() {
    if (chdir(startDirectory.c_str()) != 0)
        Give("chdir");
    std::error_code error;
    // A file the editor made read-only is still removed: the directory is ours.
    std::filesystem::remove_all(scratchDirectory, error);
    if (error) {
        std::fprintf(stderr, "cannot remove %s: %s\n", scratchDirectory.c_str(),
                     error.message().c_str());
        std::abort();
    }
}

std::string ScratchDirectoryPath() {
    return scratchDirectory;
}

void WriteScratchFile(const std::string& name, const void* data, size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    if (!out)
        Give("write scratch file");
}

int OpenDescriptorCount() {
    DIR* directory = opendir("/proc/self/fd");
    if (!directory)
        Give("/proc/self/fd");
    int count = 0;
    while (const dirent* entry = readdir(directory))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(directory);
    return count - 1; // the directory stream's own
}
