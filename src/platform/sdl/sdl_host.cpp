// The window host. Placeholder: the window itself is built on top of this.
#include "platform/host.h"

void HostPumpEvents() {}
void HostIdle() {}
void HostBeep() {}
bool HostKeyboardIsPerson() {
    return true;
}
