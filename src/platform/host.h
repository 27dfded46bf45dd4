#pragma once
// What each host provides. Every executable links exactly one host: the window
// (platform/sdl) or the key script (platform/script).
#include <cstdint>
#include <string>

// Moves waiting host events into the key queue; called on every poll, so cheap when none.
void HostPumpEvents();
// A poll found no key waiting: show the screen if it changed and rest briefly.
// The script host ends the run here instead, since no more keys will come.
void HostIdle();
// Microseconds on a clock that only goes forward, from no particular start: the clock the
// screen's colour cycling keeps time by.
int64_t HostMicroseconds();
// A short tone.
void HostBeep();
// True when a person types at the keyboard; false when the keys come from a script.
bool HostKeyboardIsPerson();
// The folder in which the editor keeps its recovery files, or "" where it keeps none.
std::string HostStateFolder();
// Why HostStateFolder gives "" on a host that would keep a folder, in a few words for the
// message line ("HOME not set"); "" where it gives one, or keeps none by design.
std::string HostNoStateFolderReason();
// The editor has finished writing, renaming or removing a file: a host whose files live
// elsewhere than on a disk (the browser's storage) stores them there now.
void HostFilesChanged();
// Gives the host's display, keyboard and sound back; the program is about to end.
void HostShutdown();
