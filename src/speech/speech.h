#pragma once
// The editor's screen in words, for screen readers: plain, short English lines taken from
// what the screen's text rows and readouts hold. The hosts take them when the editor rests.
#include <cstdio>
#include <string>
#include <vector>

// One line for each thing the screen came to show since the last call, compared with what
// was said then; nothing when nothing changed. The first call after a start says all that
// shows.
std::vector<std::string> SpokenChanges();

// The whole state as the screen shows it now: mode, tool or shape tool with its options,
// both cursors with the colour under them, the current colour, the repeat and symmetry
// settings, the colour cycling, and whatever prompt, question or message shows.
std::vector<std::string> WholeStateInWords();

// Forgets what was said: the editor starts afresh.
void ResetSpeech();

// Writes the lines to `out`, each ended by a line feed, and flushes them, so that a reader
// at the other end follows as they come; false when a write failed (the reader went away).
bool WriteSpokenLines(std::FILE* out, const std::vector<std::string>& lines);
