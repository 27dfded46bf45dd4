#pragma once
// Start-up, the main loop and the key handlers that belong to no other subsystem.

// Start-up, then the main loop; never returns (the program ends through EndProgram).
[[noreturn]] void RunEditor();
// The start-up of RunEditor without the loop.
void StartEditor();
// One pass of the main loop.
void MainLoopPass();

void HandleModeKeys();
void HandleShapeKeys();
void HandlePixelToolKeys();
void ShowToolMarks();
