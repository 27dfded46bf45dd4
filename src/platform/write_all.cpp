#include "platform/write_all.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

bool WriteAll(int descriptor, const void* bytes, size_t size) {
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        const ssize_t put = write(descriptor, next, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = ENOSPC;
        if (put <= 0)
            return false;
        next += put;
        size -= size_t(put);
    }
    return true;
}
