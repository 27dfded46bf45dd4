#include "platform/sdl/spoken_lines.h"

#include <csignal>
#include <cstdio>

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
    const auto lines = SpokenChanges();
    for (const std::string& line : lines)
        if (std::fputs(line.c_str(), stdout) < 0 || std::fputc('\n', stdout) < 0)
            speaking = false;
    if (!lines.empty() && std::fflush(stdout) != 0)
        speaking = false;
}
