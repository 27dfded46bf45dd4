#include "history/step_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Each step is a record of its code's length (two bytes, low first), the code, and the
// length again, so that the ring can be walked both ways.
namespace {
constexpr size_t RecordOverhead = 4;
constexpr size_t FirstCapacity = 64 * 1024;

std::vector<uint8_t> ring;
size_t oldest;  // where the oldest record starts in the ring
size_t used;    // bytes of all records, the redoable ones included
size_t current; // bytes of the undoable records: the redoable ones start here
int undoable;
int redoable;

size_t Place(size_t offset) {
    const size_t place = oldest + offset;
    return place < ring.size() ? place : place - ring.size();
}

// A record may run past the ring's end into its start: at most two copies.
void Put(size_t offset, const uint8_t* bytes, size_t size) {
    const size_t place = Place(offset);
    const size_t first = std::min(size, ring.size() - place);
    std::memcpy(ring.data() + place, bytes, first);
    std::memcpy(ring.data(), bytes + first, size - first);
}

void Get(size_t offset, uint8_t* bytes, size_t size) {
    const size_t place = Place(offset);
    const size_t first = std::min(size, ring.size() - place);
    std::memcpy(bytes, ring.data() + place, first);
    std::memcpy(bytes + first, ring.data(), size - first);
}

size_t LengthAt(size_t offset) {
    uint8_t length[2];
    Get(offset, length, 2);
    return size_t(length[0] | length[1] << 8);
}

void Grow(size_t needed) {
    const size_t capacity =
        std::min(StepLogLimit, std::max({FirstCapacity, 2 * ring.size(), needed}));
    std::vector<uint8_t> larger(capacity);
    if (used > 0)
        Get(0, larger.data(), used);
    ring.swap(larger);
    oldest = 0;
}
} // namespace

void ClearSteps() {
    std::vector<uint8_t>().swap(ring);
    oldest = used = current = 0;
    undoable = redoable = 0;
}

void DropRedoableSteps() {
    used = current;
    redoable = 0;
}

bool RoomForStep(size_t size) {
    const size_t needed = used + size + RecordOverhead;
    if (needed > ring.size() && ring.size() < StepLogLimit)
        Grow(needed);
    return needed <= ring.size();
}

size_t DropOldestStep(uint8_t* code) {
    if (undoable + redoable == 0)
        return 0;
    const size_t size = LengthAt(0);
    Get(2, code, size);
    const size_t record = size + RecordOverhead;
    oldest = (oldest + record) % ring.size();
    used -= record;
    if (current >= record) {
        current -= record;
        --undoable;
    } else {
        current = 0;
        --redoable;
    }
    return size;
}

void PushStep(const uint8_t* code, size_t size) {
    const uint8_t length[2] = {uint8_t(size & 0xFF), uint8_t(size >> 8)};
    Put(used, length, 2);
    Put(used + 2, code, size);
    Put(used + 2 + size, length, 2);
    used += size + RecordOverhead;
    current = used;
    ++undoable;
}

size_t StepBack(uint8_t* code) {
    if (undoable == 0)
        return 0;
    const size_t size = LengthAt(current - 2);
    current -= size + RecordOverhead;
    Get(current + 2, code, size);
    --undoable;
    ++redoable;
    return size;
}

size_t StepForward(uint8_t* code) {
    if (redoable == 0)
        return 0;
    const size_t size = LengthAt(current);
    Get(current + 2, code, size);
    current += size + RecordOverhead;
    --redoable;
    ++undoable;
    return size;
}

int UndoableSteps() {
    return undoable;
}

int RedoableSteps() {
    return redoable;
}

size_t StepBytes() {
    return used;
}

size_t StepLogCapacity() {
    return ring.capacity();
}

size_t ReadStepAt(size_t& offset, uint8_t* code) {
    if (offset + RecordOverhead > used)
        return 0;
    const size_t size = LengthAt(offset);
    if (size == 0 || size > LongestStepCode || offset + size + RecordOverhead > used ||
        LengthAt(offset + 2 + size) != size)
        return 0;
    Get(offset + 2, code, size);
    offset += size + RecordOverhead;
    return size;
}

size_t CurrentStepEnd() {
    return current;
}
