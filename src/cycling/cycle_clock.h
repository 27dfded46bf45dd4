#pragma once
// When cycling last started, by the host's clock, and the palette that the screen shows at
// this moment: the hosts colour the screen with it, while the DAC keeps the palette as it is.
#include "cycling/cycle_rule.h"

// Cycling starts over now: a range was added, removed or re-rated, cycling resumed, or the
// ranges came from elsewhere (a palette loaded, an undo, a session restored).
void RestartCycling();
// Microseconds since cycling last started.
int64_t CyclingElapsedMicroseconds();
// Whether the screen shows the palette cycling: a range exists and cycling is not paused.
bool CyclingShows();

// The DAC's palette as the screen shows it `elapsed` microseconds after cycling started:
// cycled while CyclingShows(), as it is otherwise.
void ShownPaletteAt(int64_t elapsedMicroseconds, PaletteComponents& shown);
// The same at this moment.
void ShownPaletteNow(PaletteComponents& shown);

// How long a host may rest, at most `longest` milliseconds, and still wake in time for the
// next step of any range.
int RestBeforeNextCycleStep(int longest);
