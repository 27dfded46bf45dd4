#pragma once
// The history of the document (the tile and the palette): undo and redo of every change
// made by one key at the main loop.

// Before and after the handlers of a main-loop pass that took a key: a pass after which
// the document differs from before it becomes a step of the history.
void BeginHistoryStep();
void EndHistoryStep();
// Ctrl+Z and Ctrl+Y at the main loop.
void HandleHistoryKeys();
