#pragma once
// What each host provides. Every executable links exactly one host: the window
// (platform/sdl) or the key script (platform/script).

// Moves waiting host events into the key queue; called on every poll, so cheap when none.
void HostPumpEvents();
// A poll found no key waiting: show the screen if it changed and rest briefly.
// The script host ends the run here instead, since no more keys will come.
void HostIdle();
// A short tone.
void HostBeep();
// True when a person types at the keyboard; false when the keys come from a script.
bool HostKeyboardIsPerson();
// Gives the host's display, keyboard and sound back; the program is about to end.
void HostShutdown();
