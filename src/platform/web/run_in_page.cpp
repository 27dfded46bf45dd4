// The entry the page calls once the browser's storage is loaded, and again to start anew.
#include <emscripten.h>

#include "platform/host.h"
#include "platform/program.h"
#include "shell/main_loop.h"

extern "C" EMSCRIPTEN_KEEPALIVE void TesselcraftRun() {
    try {
        RunEditor();
    } catch (const ProgramEnded&) {
    }
    HostShutdown();
}
