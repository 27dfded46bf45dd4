// tesselcraft: the editor in a window.
#include "platform/host.h"
#include "platform/program.h"
#include "shell/main_loop.h"

int main() {
    try {
        RunEditor();
    } catch (const ProgramEnded&) {
    }
    HostShutdown();
    return 0;
}
