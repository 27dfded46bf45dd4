// The window host: SDL shows the screen, takes the keys and sounds the beep.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cycling/cycle_clock.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/sdl/beep.h"
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/spoken_lines.h"
#include "platform/sdl/window.h"
#include "platform/steady_clock.h"

namespace {

// How long an idle poll rests when no host event comes sooner; after a second without
// events or changes on the screen, rests grow longer.
constexpr int RestMilliseconds = 10;
constexpr int LongRestMilliseconds = 50;
constexpr int QuietRestsBeforeLongRest = 100;

bool started;
// A close request waiting to be delivered as the quit key once no name prompt takes a line.
bool closeRequested;
// The text that a key press kept by the window would type is not the editor's either.
bool swallowText;
// An idle rest reads the host's events in before it waits. While rests find nothing and the
// editor only polls, the polls between them need not ask the display server again.
bool restedWithoutEvents;
int quietRests;

void StartHost() {
    started = true;
    // Termination signals end the program as they would any other; only the window's own
    // close request asks first.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A driver asked for by name (SDL_VIDEODRIVER or a hint) is taken as it is, even one
    // that shows nothing. Otherwise only the displays the environment names are tried: SDL
    // would fall back to drivers that show nothing, and the editor would run on unseen.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (requested && *requested) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "tesselcraft: cannot open a window: %s\n", SDL_GetError());
            std::exit(1);
        }
    } else {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
        if (hasX11 || hasWayland)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 && hasWayland ? "x11,wayland"
                                              : hasX11             ? "x11"
                                                                   : "wayland");
        if (!(hasX11 || hasWayland) || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            const std::string tried =
                (hasX11 ? "DISPLAY=" + std::string(x11) + " did not open" : "DISPLAY is unset") +
                (hasWayland ? ", WAYLAND_DISPLAY=" + std::string(wayland) + " did not open"
                            : ", WAYLAND_DISPLAY is unset");
            std::fprintf(stderr,
                         "tesselcraft: no display to open a window on (%s); for headless runs "
                         "use tesselcraft-replay\n",
                         tried.c_str());
            std::exit(1);
        }
    }
    if (!OpenWindow()) {
        std::fprintf(stderr, "tesselcraft: cannot open a window: %s\n", SDL_GetError());
        std::exit(1);
    }
    // The editor has no mouse and acts on key presses only: events it would drop anyway are
    // not queued, so they do not wake an idle poll.
    for (const Uint32 type : {SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                              SDL_MOUSEWHEEL, SDL_FINGERMOTION, SDL_FINGERDOWN, SDL_FINGERUP})
        SDL_EventState(type, SDL_IGNORE);
}

void HandleKeyDown(const SDL_KeyboardEvent& event) {
    const HostShortcut shortcut = ShortcutForKeyDown(event.keysym);
    if (shortcut != NoShortcut) {
        swallowText = true;
        if (event.repeat)
            return;
        if (shortcut == FullscreenShortcut)
            ToggleFullscreen();
        else
            ToggleTessellationView();
        return;
    }
    swallowText = false;
    std::string key = KeyForKeyDown(event.keysym);
    if (!key.empty())
        PushKey(std::move(key));
}

void HandleText(const SDL_TextInputEvent& event) {
    if (swallowText) {
        swallowText = false;
        return;
    }
    for (std::string& key : KeysForText(event.text))
        PushKey(std::move(key));
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        closeRequested = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        WindowNeedsRedraw();
        break;
    default:
        break;
    }
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        HandleKeyDown(event.key);
        break;
    case SDL_TEXTINPUT:
        HandleText(event.text);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_QUIT:
        closeRequested = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
        WindowNeedsRedraw();
        break;
    case SDL_RENDER_DEVICE_RESET:
        RecreateTextures();
        break;
    default:
        break;
    }
}

} // namespace

void HostPumpEvents() {
    if (!started)
        StartHost();
    if (!restedWithoutEvents || KeyWaiting())
        SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        restedWithoutEvents = false;
        quietRests = 0;
        HandleEvent(event);
    }
    // The desktop reports a key press and its text together.
    swallowText = false;
    // "x" opens the quit prompt wherever the editor polls, but typed into a name it would
    // become part of the name: the request waits until the prompt has taken its line, and
    // until the keys typed before it are taken, since one of them may open a prompt.
    if (closeRequested && !LineInputActive() && !KeyWaiting()) {
        closeRequested = false;
        PushKey("x");
    }
}

void HostIdle() {
    if (!started)
        StartHost();
    if (PresentIfChanged())
        quietRests = 0;
    PrintSpokenChanges();
    ReleaseIdleAudio();
    // Events wake the rest at once, so a longer rest once the editor has been left alone
    // costs no responsiveness, only wake-ups.
    const bool longQuiet = quietRests >= QuietRestsBeforeLongRest;
    // A rest ends in time for the next step of the colour cycling, and no sooner.
    SDL_WaitEventTimeout(
        nullptr, RestBeforeNextCycleStep(longQuiet ? LongRestMilliseconds : RestMilliseconds));
    if (!longQuiet)
        ++quietRests;
    restedWithoutEvents = true;
}

int64_t HostMicroseconds() {
    return SteadyMicroseconds();
}

void HostBeep() {
    PlayBeep();
}

bool HostKeyboardIsPerson() {
    return true;
}

std::string HostStateFolder() {
    // The XDG base directories: $XDG_STATE_HOME when set to an absolute path, else
    // ~/.local/state.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/tesselcraft";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/tesselcraft";
    return {};
}

std::string HostNoStateFolderReason() {
    if (!HostStateFolder().empty())
        return {};
    const char* home = std::getenv("HOME");
    return home && home[0] ? "HOME relative" : "HOME not set";
}

void HostFilesChanged() {}

void HostShutdown() {
    if (!started)
        return;
    ShutdownAudio();
    CloseWindow();
    SDL_Quit();
    started = false;
    closeRequested = false;
    restedWithoutEvents = false;
    quietRests = 0;
}
