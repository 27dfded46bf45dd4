#pragma once
// Start-up, the main loop and the key handlers that belong to no other subsystem.

// Start-up, then the main loop; never returns (the program ends through EndProgram).
[[noreturn]] void RunEditor();
// The start-up of RunEditor without the loop.
void StartEditor();
// One pass of the main loop.
void MainLoopPass();
// True while the main loop itself polls for a key, not a shape tool or a prompt: the
// moment at which the whole screen shows the editor at rest (checked by the fuzzers).
extern bool mainLoopPolling;

void HandleModeKeys();
void HandleShapeKeys();
void HandlePixelToolKeys();
void ShowToolMarks();
