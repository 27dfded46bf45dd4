#pragma once
// The window host on SDL's dummy video driver: a real window, renderer and event queue in
// memory, so the host can be driven by synthetic events and read back without a display.
#include <SDL.h>
#include <string>
#include <vector>

// Chooses the dummy video and audio drivers and starts the host (it starts on first use).
void StartHostOnDummyDisplay();

// Takes every key the editor would get now, through the key queue.
std::vector<std::string> TakeKeys();

// Puts a key press on SDL's queue as the desktop would.
void PushKeyDown(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE,
                 bool repeat = false);
void PushText(const char* utf8);
void PushWindowEvent(SDL_WindowEventID event);
void PushQuit();
