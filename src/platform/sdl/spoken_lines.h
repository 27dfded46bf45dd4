#pragma once
// tesselcraft --speak: the screen in words on standard output, for a terminal screen reader.

// From now on every rest prints what the screen came to show since the last one.
void SpeakOnStandardOutput();
// Called at every rest; prints nothing unless asked to speak.
void PrintSpokenChanges();
