#pragma once
// Host key events as the editor's key strings: a character, or a zero character and the
// key's PC scan code.
#include <SDL.h>
#include <string>
#include <vector>

// The key string for a key press, or "" when the key's character comes by text input (or
// the key means nothing to the editor). Printable characters never come from here, so that
// every keyboard layout types what its keys show.
std::string KeyForKeyDown(const SDL_Keysym& key);

// The key strings of a text input event: one for each printable ASCII character in it.
std::vector<std::string> KeysForText(const char* utf8);

// Keys the window keeps for itself; the editor never sees them.
enum HostShortcut { NoShortcut, FullscreenShortcut, TessellationShortcut };
HostShortcut ShortcutForKeyDown(const SDL_Keysym& key);
