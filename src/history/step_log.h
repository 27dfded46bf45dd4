#pragma once
// The steps of the history, oldest first, each as its delta code, in memory taken as needed
// up to a fixed limit; where the undo and redo stand among them.
#include <cstddef>
#include <cstdint>

// The most the log ever takes, with room beside it for what the history keeps besides.
constexpr size_t StepLogLimit = 16 * 1024 * 1024 - 64 * 1024;
// The longest code a step may have.
constexpr size_t LongestStepCode = 4096;

void ClearSteps();
// Drops the steps after the current one, which a new step makes unreachable.
void DropRedoableSteps();
// Makes room for a step of `size` code bytes, taking more memory if it may; false when
// the oldest steps have to go first.
bool RoomForStep(size_t size);
// Takes the oldest step out of the history, its code into `code`.
size_t DropOldestStep(uint8_t* code);
// Adds a step after the current one, which it becomes; RoomForStep must have said yes.
void PushStep(const uint8_t* code, size_t size);

// Moves one step back (undo) or forward (redo), giving that step's code; 0 when there is
// no step that way.
size_t StepBack(uint8_t* code);
size_t StepForward(uint8_t* code);

int UndoableSteps();
int RedoableSteps();
// Bytes of the steps' records, and the memory the log holds for them.
size_t StepBytes();
size_t StepLogCapacity();

// Reads the step that starts `offset` bytes after the oldest one's start and moves
// `offset` to the next; 0 when the step's record is broken or none starts there.
size_t ReadStepAt(size_t& offset, uint8_t* code);
// Where the current step ends: the offset of the first redoable one.
size_t CurrentStepEnd();
