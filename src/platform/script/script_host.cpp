#include "platform/script/script_host.h"

#include "platform/files.h"
#include "platform/host.h"
#include "platform/program.h"

namespace {
int beeps;
bool endRunWhenIdle = true;
} // namespace

void HostPumpEvents() {}
void HostIdle() {
    if (endRunWhenIdle)
        throw KeysExhausted{};
}
void HostBeep() {
    ++beeps;
}
bool HostKeyboardIsPerson() {
    return false;
}
void HostShutdown() {}

void SetEndRunWhenIdle(bool end) {
    endRunWhenIdle = end;
}

int BeepCount() {
    return beeps;
}
void ResetBeepCount() {
    beeps = 0;
}

RunOutcome RunScripted(void (*program)()) {
    try {
        program();
    } catch (const ProgramEnded&) {
        return RunOutcome::Ended;
    } catch (const KeysExhausted&) {
        CloseAllFiles();
        return RunOutcome::Idle;
    }
    return RunOutcome::Idle;
}
