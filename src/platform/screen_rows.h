#pragma once
// Copies and fills of short rows of screen bytes. The editor moves rows of 1 to 40 bytes
// many times on every pass of the shape tools; these keep such rows as a few inline moves
// instead of library calls.
#include <cstdint>
#include <cstring>

inline void CopyRow(uint8_t* to, const uint8_t* from, int count) {
    if (count >= 16 && count <= 32) { // two overlapping 16-byte moves
        uint8_t head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + count - 16, 16);
        std::memcpy(to, head, 16);
        std::memcpy(to + count - 16, tail, 16);
    } else {
        std::memmove(to, from, size_t(count));
    }
}

inline void FillRow(uint8_t* to, uint8_t colour, int count) {
    if (count == 1) {
        *to = colour;
    } else if (count >= 16 && count <= 32) {
        uint8_t bytes[16];
        std::memset(bytes, colour, 16);
        std::memcpy(to, bytes, 16);
        std::memcpy(to + count - 16, bytes, 16);
    } else {
        std::memset(to, colour, size_t(count));
    }
}
