#pragma once
// A change of the document held as the XOR of its bytes before and after, run-length
// coded: one code serves both ways, and the bytes a step leaves alone cost next to nothing.
#include <cstddef>
#include <cstdint>

// The most bytes a difference may span.
constexpr size_t LongestDifference = 4000;

// The longest code of a difference of `bytes` bytes, whatever the difference is.
constexpr size_t LongestDeltaCode(size_t bytes) {
    return bytes + 3;
}

// Codes before XOR after, `bytes` of them (at most LongestDifference), into `code`, which
// has room for LongestDeltaCode(bytes) bytes; returns the code's length, 0 when nothing
// differs.
size_t EncodeDelta(const uint8_t* before, const uint8_t* after, size_t bytes, uint8_t* code);

// XORs the coded difference into `bytes`, which turns either side into the other.
// False, with `bytes` partly changed, when the code is not one EncodeDelta makes for
// `size` bytes.
bool ApplyDelta(const uint8_t* code, size_t codeSize, uint8_t* bytes, size_t size);
