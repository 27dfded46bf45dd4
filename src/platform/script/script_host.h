#pragma once
// The headless host: keys come from a script or a test, the screen is read back as bytes.
#include <cstdint>
#include <string>

// Thrown by the script host when the editor polls for a key and none is left.
struct KeysExhausted {};

enum class RunOutcome { Ended, Idle };

// Runs the editor (or any routine that polls keys) until it ends or runs out of keys.
RunOutcome RunScripted(void (*program)());

// Whether a poll that finds no key ends the run (the default) or returns "" as a
// keyboard with nobody at it would; benchmarks and soak runs keep the editor going.
void SetEndRunWhenIdle(bool end);

// Called on every poll before a key is taken, so at least once between two keys; the fuzzers
// check the editor's invariants there. Null for none.
void SetPollObserver(void (*observer)());

// Called when a poll finds the queue empty, before the run is ended for want of keys: it
// may push more keys and returns whether it did. Lets the replay tool feed a long script a
// piece at a time. Null for none.
void SetKeyRefill(bool (*refill)());

// The host's clock, which stands still in a scripted run unless this moves it: a script
// takes no time, and a test sets the moments it looks at.
void SetHostMicroseconds(int64_t microseconds);

// How many beeps the editor sounded since the last reset.
int BeepCount();
void ResetBeepCount();

// The folder for recovery files (tesselcraft-replay --state DIR); "" (the default) keeps none.
void SetStateFolder(std::string folder);
// What the host says of a folder it could not find, as the window's does when HOME is not
// set; "" (the default) for a host that keeps none by design.
void SetNoStateFolderReason(std::string reason);
