// tesselcraft: the editor in a window.
#include <cstdio>
#include <cstring>

#include "editor_keys_help.h"
#include "platform/host.h"
#include "platform/program.h"
#include "platform/sdl/spoken_lines.h"
#include "shell/main_loop.h"

namespace {

const char usage[] = "usage: tesselcraft [--speak] [--help] [--version]\n";

void PrintHelp() {
    std::fputs(usage, stdout);
    std::fputs("\nA keyboard-only pixel editor for one 20x20 tile in 256 colours, in a window.\n"
               "Without a display, run it from a key script with tesselcraft-replay.\n\n"
               "Options:\n"
               "  --speak           print what the screen comes to show in words on standard\n"
               "                    output, one line per change, for a screen reader\n"
               "  --help            print this help and exit\n"
               "  --version         print the version and exit\n\n",
               stdout);
    std::fputs(EditorKeysHelp, stdout);
    std::fputs("Window: Alt+Enter fullscreen; Alt+T opens and closes the tessellation view,\n"
               "which shows the repeat T chose (grid, brick, half-drop, mirror) or, with none,\n"
               "the plain grid; Ctrl+Shift+Z redo; closing the window asks as X does.\n\n"
               "Unsaved work is kept in $XDG_STATE_HOME/tesselcraft/ (by default\n"
               "~/.local/state/tesselcraft/) and offered back at the next start; where it\n"
               "cannot be kept, the message row says so and why.\n"
               "The manual page tesselcraft(6) tells the rest.\n",
               stdout);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            PrintHelp();
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("tesselcraft %s\n", TESSELCRAFT_VERSION);
            return 0;
        } else if (std::strcmp(arg, "--speak") == 0) {
            SpeakOnStandardOutput();
        } else {
            std::fprintf(stderr, "tesselcraft: unknown option \"%s\"\n%s", arg, usage);
            return 2;
        }
    }
    try {
        RunEditor();
    } catch (const ProgramEnded&) {
    }
    HostShutdown();
    return 0;
}
