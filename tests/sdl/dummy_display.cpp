#include "dummy_display.h"

#include <cstring>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/sdl/window.h"

void StartHostOnDummyDisplay() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!SDL_GetHint(SDL_HINT_AUDIODRIVER))
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    HostPumpEvents();
    DiscardKeys();
}

std::vector<std::string> TakeKeys() {
    std::vector<std::string> keys;
    for (std::string key = PollKey(); !key.empty(); key = PollKey())
        keys.push_back(key);
    return keys;
}

void PushKeyDown(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowID();
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowID();
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowID();
    event.window.event = id;
    SDL_PushEvent(&event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}
