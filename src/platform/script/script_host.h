#pragma once
// The headless host: keys come from a script or a test, the screen is read back as bytes.

// Thrown by the script host when the editor polls for a key and none is left.
struct KeysExhausted {};

enum class RunOutcome { Ended, Idle };

// Runs the editor (or any routine that polls keys) until it ends or runs out of keys.
RunOutcome RunScripted(void (*program)());

// Whether a poll that finds no key ends the run (the default) or returns "" as a
// keyboard with nobody at it would; benchmarks and soak runs keep the editor going.
void SetEndRunWhenIdle(bool end);

// How many beeps the editor sounded since the last reset.
int BeepCount();
void ResetBeepCount();
