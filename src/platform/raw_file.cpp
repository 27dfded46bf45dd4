#include "platform/raw_file.h"

#include <cstdio>

size_t ReadFileStart(const char* path, void* buffer, size_t count) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return 0;
    const size_t read = std::fread(buffer, 1, count, file);
    std::fclose(file);
    return read;
}
