#include "platform/sdl/spoken_lines.h"

#include <csignal>

#include "speech/speech.h"

namespace {
bool speaking;
}

void SpeakOnStandardOutput() {
    // A reader that goes away ends the words, not the editor and the work in it.
    std::signal(SIGPIPE, SIG_IGN);
    speaking = true;
}

// One line per change, flushed at once, so that the reader follows the editor as it goes.
void PrintSpokenChanges() {
    if (!speaking)
        return;
    speaking = WriteSpokenLines(stdout, SpokenChanges());
}
