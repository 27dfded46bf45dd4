#include "history/step_log.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

// The records lie end to end in a row of blocks: new ones go after the last, the oldest
// are dropped from the first, and a block is given back once no record is left in it, so
// the log never copies what it holds and never holds much more than its records.
// Each record is its code's length (two bytes, low first), the code, and the length again,
// so that the log can be walked both ways.
namespace {
constexpr size_t RecordOverhead = 4;
constexpr size_t BlockBytes = 64 * 1024;
// One block is kept back for reuse, so the blocks in use stay one below the limit.
constexpr size_t MostBlocks = StepLogLimit / BlockBytes - 1;

std::deque<std::unique_ptr<uint8_t[]>> blocks;
std::unique_ptr<uint8_t[]> spareBlock;
size_t oldest;  // where the oldest record starts in the first block
size_t used;    // bytes of all records, the redoable ones included
size_t current; // bytes of the undoable records: the redoable ones start here
int undoable;
int redoable;

// Where the byte `offset` bytes after the oldest record's start lies, and how many bytes
// from there on lie in the same block.
uint8_t* Place(size_t offset, size_t& inBlock) {
    const size_t at = oldest + offset;
    inBlock = BlockBytes - at % BlockBytes;
    return blocks[at / BlockBytes].get() + at % BlockBytes;
}

void Put(size_t offset, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        size_t part;
        uint8_t* place = Place(offset, part);
        part = std::min(part, size);
        std::memcpy(place, bytes, part);
        bytes += part, offset += part, size -= part;
    }
}

void Get(size_t offset, uint8_t* bytes, size_t size) {
    while (size > 0) {
        size_t part;
        const uint8_t* place = Place(offset, part);
        part = std::min(part, size);
        std::memcpy(bytes, place, part);
        bytes += part, offset += part, size -= part;
    }
}

size_t LengthAt(size_t offset) {
    uint8_t length[2];
    Get(offset, length, 2);
    return size_t(length[0] | length[1] << 8);
}

size_t BlocksFor(size_t bytes) {
    return (oldest + bytes + BlockBytes - 1) / BlockBytes;
}
} // namespace

void ClearSteps() {
    blocks.clear();
    spareBlock.reset();
    oldest = used = current = 0;
    undoable = redoable = 0;
}

void DropRedoableSteps() {
    used = current;
    redoable = 0;
}

bool RoomForStep(size_t size) {
    const size_t needed = BlocksFor(used + size + RecordOverhead);
    if (needed > MostBlocks)
        return false;
    while (blocks.size() < needed)
        blocks.push_back(spareBlock ? std::move(spareBlock)
                                    : std::unique_ptr<uint8_t[]>(new uint8_t[BlockBytes]));
    return true;
}

size_t DropOldestStep(uint8_t* code) {
    if (undoable + redoable == 0)
        return 0;
    const size_t size = LengthAt(0);
    Get(2, code, size);
    const size_t record = size + RecordOverhead;
    oldest += record;
    used -= record;
    if (current >= record) {
        current -= record;
        --undoable;
    } else {
        current = 0;
        --redoable;
    }
    while (oldest >= BlockBytes) {
        spareBlock = std::move(blocks.front());
        blocks.pop_front();
        oldest -= BlockBytes;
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
    return (blocks.size() + (spareBlock ? 1 : 0)) * BlockBytes;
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
