#include "history/delta_coding.h"

#include <cstring>

// A code is a row of runs, each a head byte and its data. The head's top two bits say what
// the run is; its low six bits give the length: 0-61 for 1-62 bytes, 62 for 63 plus the
// next byte, 63 for the next two bytes, low byte first. Bytes after the last run are equal.
namespace {
enum RunKind : uint8_t { EqualRun = 0x00, ChangedRun = 0x40, RepeatedRun = 0x80 };

constexpr size_t ShortestLongRun = 63;
constexpr size_t LongestMediumRun = ShortestLongRun + 255;

size_t HeadSize(size_t length) {
    return length < ShortestLongRun ? 1 : length <= LongestMediumRun ? 2 : 3;
}

uint8_t* PutHead(uint8_t* out, RunKind kind, size_t length) {
    if (length < ShortestLongRun) {
        *out++ = uint8_t(kind | (length - 1));
    } else if (length <= LongestMediumRun) {
        *out++ = uint8_t(kind | 62);
        *out++ = uint8_t(length - ShortestLongRun);
    } else {
        *out++ = uint8_t(kind | 63);
        *out++ = uint8_t(length & 0xFF);
        *out++ = uint8_t(length >> 8);
    }
    return out;
}

// How many bytes from `at` on, up to `end`, equal the one at `at`: eight at a time where
// the run is long, as the runs of unchanged bytes mostly are.
size_t RunOfSame(const uint8_t* d, size_t at, size_t end) {
    if (at + 1 == end || d[at + 1] != d[at])
        return 1;
    const uint64_t pattern = d[at] * 0x0101010101010101u;
    size_t i = at + 1;
    for (uint64_t word; i + 8 <= end; i += 8) {
        std::memcpy(&word, d + i, 8);
        if (word != pattern)
            break;
    }
    while (i < end && d[i] == d[at])
        ++i;
    return i - at;
}

uint8_t* PutChanged(uint8_t* out, const uint8_t* d, size_t from, size_t to) {
    if (from == to)
        return out;
    out = PutHead(out, ChangedRun, to - from);
    std::memcpy(out, d + from, to - from);
    return out + (to - from);
}
} // namespace

size_t EncodeDelta(const uint8_t* before, const uint8_t* after, size_t bytes, uint8_t* code) {
    // Room for the difference and for the greedy code, which stops once it is longer
    // than the fallback, so before it reaches twice the bytes.
    uint8_t d[LongestDifference];
    uint8_t scratch[2 * LongestDifference + 16];
    for (size_t i = 0; i < bytes; ++i)
        d[i] = before[i] ^ after[i];
    size_t end = bytes;
    while (end >= 8) {
        uint64_t word;
        std::memcpy(&word, d + end - 8, 8);
        if (word != 0)
            break;
        end -= 8;
    }
    while (end > 0 && d[end - 1] == 0)
        --end;
    if (end == 0)
        return 0;
    const size_t start = RunOfSame(d, 0, end) * (d[0] == 0);
    // The whole changed span as one run is the fallback that bounds the code's length.
    const size_t fallback = (start > 0 ? HeadSize(start) : 0) + HeadSize(end - start) + end - start;
    uint8_t* out = scratch;
    size_t i = 0, changedFrom = 0;
    while (i < end) {
        const size_t run = RunOfSame(d, i, end);
        // A run of equal or repeated bytes pays for itself when it is longer than what
        // it costs, counting the head of the changed run it may interrupt.
        const bool interrupts = changedFrom < i;
        const size_t worth = d[i] == 0 ? (interrupts ? 3 : 1) : (interrupts ? 4 : 2);
        if (run < worth) {
            i += run;
            continue;
        }
        out = PutChanged(out, d, changedFrom, i);
        out = PutHead(out, d[i] == 0 ? EqualRun : RepeatedRun, run);
        if (d[i] != 0)
            *out++ = d[i];
        i += run;
        changedFrom = i;
        // Past the fallback's length the greedy code cannot win any more.
        if (size_t(out - scratch) > fallback)
            break;
    }
    if (size_t(out - scratch) <= fallback)
        out = PutChanged(out, d, changedFrom, end);
    if (size_t(out - scratch) <= fallback) {
        std::memcpy(code, scratch, size_t(out - scratch));
        return size_t(out - scratch);
    }
    out = code;
    if (start > 0)
        out = PutHead(out, EqualRun, start);
    out = PutChanged(out, d, start, end);
    return size_t(out - code);
}

bool ApplyDelta(const uint8_t* code, size_t codeSize, uint8_t* bytes, size_t size) {
    const uint8_t* const codeEnd = code + codeSize;
    size_t at = 0;
    while (code < codeEnd) {
        const uint8_t head = *code++;
        size_t length = (head & 63) + 1u;
        if ((head & 63) == 62) {
            if (code == codeEnd)
                return false;
            length = ShortestLongRun + *code++;
        } else if ((head & 63) == 63) {
            if (codeEnd - code < 2)
                return false;
            length = size_t(code[0] | code[1] << 8);
            code += 2;
        }
        if (length > size - at)
            return false;
        const uint8_t kind = head & 0xC0;
        if (kind == ChangedRun) {
            if (size_t(codeEnd - code) < length)
                return false;
            for (size_t i = 0; i < length; ++i)
                bytes[at + i] ^= code[i];
            code += length;
        } else if (kind == RepeatedRun) {
            if (code == codeEnd)
                return false;
            const uint8_t value = *code++;
            for (size_t i = 0; i < length; ++i)
                bytes[at + i] ^= value;
        } else if (kind != EqualRun) {
            return false;
        }
        at += length;
    }
    return true;
}
