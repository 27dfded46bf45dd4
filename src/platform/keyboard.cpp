#include "platform/keyboard.h"

#include <deque>

#include "platform/host.h"

namespace {
std::deque<std::string> queue;
}

std::string PollKey() {
    HostPumpEvents();
    if (queue.empty()) {
        HostIdle();
        HostPumpEvents();
        if (queue.empty())
            return {};
    }
    std::string key = std::move(queue.front());
    queue.pop_front();
    return key;
}

std::string WaitKey() {
    for (;;) {
        std::string key = PollKey();
        if (!key.empty())
            return key;
    }
}

void PushKey(std::string key) {
    queue.push_back(std::move(key));
}
void DiscardKeys() {
    queue.clear();
}
bool KeyWaiting() {
    return !queue.empty();
}

namespace {
bool lineInputActive;
}

void SetLineInputActive(bool active) {
    lineInputActive = active;
}
bool LineInputActive() {
    return lineInputActive;
}
