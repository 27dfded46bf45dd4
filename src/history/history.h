#pragma once
// The history of the document (the tile, and the palette with its cycle ranges): undo and
// redo of every change made by one key at the main loop.
#include <cstddef>

#include "shell/editor_state.h"

#include "history/step_log.h" // UndoableSteps, RedoableSteps, StepBytes

// The document as the history holds it: the Tile's 404 bytes, the palette's 768 and the
// CycleRanges' bytes.
constexpr size_t HistoryDocumentBytes = 2 * TileWords + 768 + sizeof(CycleRanges);

// Before and after the handlers of a main-loop pass that took a key: a pass after which
// the document differs from before it becomes a step of the history.
void BeginHistoryStep();
void EndHistoryStep();
// Ctrl+Z and Ctrl+Y at the main loop.
void HandleHistoryKeys();

// Forgets every step: the editor starts afresh.
void ResetHistory();

// All the memory the history holds: the log of steps and the documents it keeps.
size_t HistoryMemory();

// The records are whole and undoing every undoable step from the document as it stands
// gives the document from before the oldest step.
bool HistoryIsConsistent();
