#include "platform/script/script_host.h"

#include "platform/files.h"
#include "platform/host.h"
#include "platform/program.h"

namespace {
int beeps;
bool endRunWhenIdle = true;
void (*pollObserver)();
std::string stateFolder;
std::string noStateFolderReason;
bool (*keyRefill)();
int64_t clockMicroseconds;
} // namespace

void HostPumpEvents() {
    if (pollObserver)
        pollObserver();
}
void HostIdle() {
    if (keyRefill && keyRefill())
        return;
    if (endRunWhenIdle)
        throw KeysExhausted{};
}
int64_t HostMicroseconds() {
    return clockMicroseconds;
}
void HostBeep() {
    ++beeps;
}
bool HostKeyboardIsPerson() {
    return false;
}
void HostShutdown() {}
std::string HostStateFolder() {
    return stateFolder;
}
std::string HostNoStateFolderReason() {
    return stateFolder.empty() ? noStateFolderReason : std::string();
}
void HostFilesChanged() {}

void SetStateFolder(std::string folder) {
    stateFolder = std::move(folder);
}
void SetNoStateFolderReason(std::string reason) {
    noStateFolderReason = std::move(reason);
}

void SetEndRunWhenIdle(bool end) {
    endRunWhenIdle = end;
}
void SetPollObserver(void (*observer)()) {
    pollObserver = observer;
}
void SetKeyRefill(bool (*refill)()) {
    keyRefill = refill;
}

void SetHostMicroseconds(int64_t microseconds) {
    clockMicroseconds = microseconds;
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
