#pragma once
// What must hold of the editor whatever keys it was given. A broken invariant is reported
// on standard error and aborts, which the fuzzer records as a crash with its input.

// The state every poll must find, whoever polls: a shape tool, a prompt or the main loop.
void CheckStateInvariants();
// What the main loop must find when it polls: the editor at rest, the screen showing the
// state and the characters kept beside its text grid, a history whose steps lead back to
// where it began, and no file left open (openDescriptors: what the process held before
// the run).
void CheckRestingEditor(int openDescriptors);

// Installs a poll observer that runs the checks above on every poll of the next runs;
// the resting checks on the main loop's polls only.
void WatchEditorPolls(int openDescriptors);
void StopWatchingEditorPolls();

// Ends the run with a report of what went wrong.
[[noreturn]] void InvariantBroken(const char* format, ...);
