// The name prompt, for the page's own field that opens a phone's keyboard: the page shows
// the field while the editor takes a line, and feeds what is typed into it to the editor
// as keys. The page calls this directly while the editor rests (as spoken_words.cpp says):
//
//   const text = Module.UTF8ToString(Module._TesselcraftPrompt());
//
// "" while no line is being typed; otherwise four lines, each ended by "\n": the prompt's
// number (a new prompt has a new one), where the next character typed goes in the line,
// the prompt ("Picture Name: ") and the line typed so far.
#include <emscripten.h>

#include <string>

#include "platform/prompt.h"

namespace {
std::string promptText;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* TesselcraftPrompt() {
    PromptOnScreen shown;
    promptText.clear();
    if (ReadPromptOnScreen(shown))
        promptText = std::to_string(shown.number) + "\n" + std::to_string(shown.cursor) + "\n" +
                     shown.prompt + "\n" + shown.line + "\n";
    return promptText.c_str();
}
