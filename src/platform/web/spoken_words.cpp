// The screen in words, for the page: a live region speaks the lines as they come, and a key
// of the page reads the whole state. Both calls return text of lines ended by "\n" ("" for
// none), valid until the same call is made again. The page calls them only while the editor
// rests, which is whenever the page's own code runs:
//
//   const lines = Module.UTF8ToString(Module._TesselcraftSpokenLines());
//   const state = Module.UTF8ToString(Module._TesselcraftWholeState());
//
// (not through Module.ccall, which hands back a promise while the editor rests in
// Asyncify). The first call of TesselcraftSpokenLines gives all the screen shows and starts
// the keeping: from then on every rest keeps what changed, so a call made whenever the page
// shows a new frame (its show()) or after each key hears every change, and one made less
// often hears them all too.
#include "platform/web/spoken_words.h"

#include <emscripten.h>

#include <deque>
#include <string>
#include <vector>

#include "speech/speech.h"

namespace {
// A page that stops taking the lines holds up no more than this many.
constexpr size_t KeptLinesAtMost = 200;

bool pageListens;
std::deque<std::string> kept;
std::string spokenText, stateText;

void Keep(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        kept.push_back(line);
        if (kept.size() > KeptLinesAtMost)
            kept.pop_front();
    }
}

std::string TextOfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
} // namespace

void KeepSpokenChanges() {
    if (pageListens)
        Keep(SpokenChanges());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* TesselcraftSpokenLines() {
    pageListens = true;
    Keep(SpokenChanges());
    spokenText = TextOfLines({kept.begin(), kept.end()});
    kept.clear();
    return spokenText.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* TesselcraftWholeState() {
    stateText = TextOfLines(WholeStateInWords());
    return stateText.c_str();
}
