#pragma once
// Copies and fills of short rows of screen bytes. The editor moves rows of 1 to 40 bytes
// many times on every pass of the shape tools; these keep such rows as a few inline moves
// instead of library calls.
#include <cstdint>
#include <cstring>
#include <type_traits>

// Each row of `count` bytes (`size` to 2 x `size`) as two moves of `size` bytes, the second
// ending where the row ends. Both are read before either is written, so a row may overlap
// the one it is copied from.
template <int size>
void CopyRowsByHeadAndTail(uint8_t* to, int toStep, const uint8_t* from, int fromStep, int count,
                           int rows) {
    for (int r = 0; r < rows; ++r, to += toStep, from += fromStep) {
        uint8_t head[size], tail[size];
        std::memcpy(head, from, size);
        std::memcpy(tail, from + count - size, size);
        std::memcpy(to, head, size);
        std::memcpy(to + count - size, tail, size);
    }
}

// A row of 1 to 3 bytes as its first, middle and last byte, all read before any is written;
// `reversed` takes them in the other order.
inline void CopyEnds(uint8_t* to, const uint8_t* from, int count, bool reversed) {
    const int middle = count / 2, last = count - 1;
    const uint8_t first = from[reversed ? last : 0],
                  centre = from[reversed ? last - middle : middle], end = from[reversed ? 0 : last];
    to[0] = first;
    to[middle] = centre;
    to[last] = end;
}

// Copies `rows` rows of `count` bytes, each row `toStep` and `fromStep` bytes after the one
// before (a step may be negative). The rows are all as long, so the length is looked at once.
inline void CopyRows(uint8_t* to, int toStep, const uint8_t* from, int fromStep, int count,
                     int rows) {
    if (count >= 16 && count <= 32) {
        CopyRowsByHeadAndTail<16>(to, toStep, from, fromStep, count, rows);
    } else if (count >= 8 && count < 16) {
        CopyRowsByHeadAndTail<8>(to, toStep, from, fromStep, count, rows);
    } else if (count >= 4 && count < 8) {
        CopyRowsByHeadAndTail<4>(to, toStep, from, fromStep, count, rows);
    } else if (count >= 1 && count < 4) {
        for (int r = 0; r < rows; ++r, to += toStep, from += fromStep)
            CopyEnds(to, from, count, false);
    } else {
        for (int r = 0; r < rows; ++r, to += toStep, from += fromStep)
            std::memmove(to, from, size_t(count));
    }
}

// The `size` bytes (4, 8 or 16) at `from` into `to` in the other order, by byte swaps.
template <int size> void CopyTurnedRound(uint8_t* to, const uint8_t* from) {
    if constexpr (size == 16) {
        CopyTurnedRound<8>(to, from + 8);
        CopyTurnedRound<8>(to + 8, from);
    } else {
        std::conditional_t<size == 8, uint64_t, uint32_t> word;
        std::memcpy(&word, from, size);
        if constexpr (size == 8)
            word = __builtin_bswap64(word);
        else
            word = __builtin_bswap32(word);
        std::memcpy(to, &word, size);
    }
}

// Each row of `count` bytes (`size` to 2 x `size`) as two words turned round.
template <int size>
void CopyRowsReversedByHeadAndTail(uint8_t* to, int toStep, const uint8_t* from, int fromStep,
                                   int count, int rows) {
    for (int r = 0; r < rows; ++r, to += toStep, from += fromStep) {
        CopyTurnedRound<size>(to, from + count - size);
        CopyTurnedRound<size>(to + count - size, from);
    }
}

// As CopyRows, each row reversed: to[i] = from[count - 1 - i], 1 to 32 bytes. A row must not
// overlap the one it is copied from.
inline void CopyRowsReversed(uint8_t* to, int toStep, const uint8_t* from, int fromStep, int count,
                             int rows) {
    if (count >= 16)
        CopyRowsReversedByHeadAndTail<16>(to, toStep, from, fromStep, count, rows);
    else if (count >= 8)
        CopyRowsReversedByHeadAndTail<8>(to, toStep, from, fromStep, count, rows);
    else if (count >= 4)
        CopyRowsReversedByHeadAndTail<4>(to, toStep, from, fromStep, count, rows);
    else if (count >= 1)
        for (int r = 0; r < rows; ++r, to += toStep, from += fromStep)
            CopyEnds(to, from, count, true);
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
