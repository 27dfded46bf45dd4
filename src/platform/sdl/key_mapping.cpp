#include "platform/sdl/key_mapping.h"

#include "platform/keyboard.h"

namespace {

bool CtrlHeld(const SDL_Keysym& key) {
    return (key.mod & KMOD_CTRL) != 0;
}

// Alt, but not the AltGr of layouts that type characters with it.
bool AltHeld(const SDL_Keysym& key) {
    return (key.mod & KMOD_ALT) != 0 && (key.mod & KMOD_MODE) == 0;
}

// A letter key by the letter it shows, or by its place when the layout shows none of the
// Latin letters (Cyrillic, Greek): Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+Y and Alt+T work on every
// layout.
bool IsLetterKey(const SDL_Keysym& key, SDL_Keycode letter, SDL_Scancode place) {
    if (key.sym == letter)
        return true;
    const bool latinLetter = key.sym >= SDLK_a && key.sym <= SDLK_z;
    return !latinLetter && key.sym >= 128 && key.scancode == place;
}

// The keypad's navigation keys while Num Lock is off; with it on, its digits come as text.
std::string KeypadKey(const SDL_Keysym& key) {
    if (key.mod & KMOD_NUM)
        return {};
    switch (key.scancode) {
    case SDL_SCANCODE_KP_8:
        return KeyUp;
    case SDL_SCANCODE_KP_2:
        return KeyDown;
    case SDL_SCANCODE_KP_4:
        return CtrlHeld(key) ? ScanKey(ScanCtrlLeft) : KeyLeft;
    case SDL_SCANCODE_KP_6:
        return CtrlHeld(key) ? ScanKey(ScanCtrlRight) : KeyRight;
    case SDL_SCANCODE_KP_7:
        return ScanKey(CtrlHeld(key) ? ScanCtrlHome : ScanHome);
    case SDL_SCANCODE_KP_1:
        return ScanKey(CtrlHeld(key) ? ScanCtrlEnd : ScanEnd);
    case SDL_SCANCODE_KP_9:
        return ScanKey(CtrlHeld(key) ? ScanCtrlPgUp : ScanPgUp);
    case SDL_SCANCODE_KP_3:
        return ScanKey(CtrlHeld(key) ? ScanCtrlPgDn : ScanPgDn);
    case SDL_SCANCODE_KP_0:
        return ScanKey(ScanIns);
    case SDL_SCANCODE_KP_PERIOD:
        return ScanKey(ScanDel);
    default:
        return {};
    }
}

} // namespace

std::string KeyForKeyDown(const SDL_Keysym& key) {
    const bool ctrl = CtrlHeld(key);
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyEnter;
    case SDLK_ESCAPE:
        return KeyEsc;
    case SDLK_TAB:
        return (key.mod & KMOD_SHIFT) ? ScanKey(ScanShiftTab) : KeyTab;
    case SDLK_BACKSPACE:
        return KeyBackspace;
    case SDLK_UP: // with Ctrl a key of its own, which the editor leaves alone
        return ctrl ? ScanKey(ScanCtrlUp) : KeyUp;
    case SDLK_DOWN:
        return ctrl ? ScanKey(ScanCtrlDown) : KeyDown;
    case SDLK_LEFT:
        return ctrl ? ScanKey(ScanCtrlLeft) : KeyLeft;
    case SDLK_RIGHT:
        return ctrl ? ScanKey(ScanCtrlRight) : KeyRight;
    case SDLK_HOME:
        return ScanKey(ctrl ? ScanCtrlHome : ScanHome);
    case SDLK_END:
        return ScanKey(ctrl ? ScanCtrlEnd : ScanEnd);
    case SDLK_PAGEUP:
        return ScanKey(ctrl ? ScanCtrlPgUp : ScanPgUp);
    case SDLK_PAGEDOWN:
        return ScanKey(ctrl ? ScanCtrlPgDn : ScanPgDn);
    case SDLK_INSERT:
        return ScanKey(ScanIns);
    case SDLK_DELETE:
        return ScanKey(ScanDel);
    case SDLK_F11:
        return ScanKey(ScanF11);
    case SDLK_F12:
        return ScanKey(ScanF12);
    default:
        break;
    }
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10)
        return ScanKey(uint8_t(ScanF1 + (key.sym - SDLK_F1)));
    if (ctrl && !AltHeld(key)) {
        if (IsLetterKey(key, SDLK_c, SDL_SCANCODE_C))
            return KeyCtrlC;
        if (IsLetterKey(key, SDLK_v, SDL_SCANCODE_V))
            return KeyCtrlV;
        // Undo; with Shift, redo, as many programs have it besides Ctrl+Y.
        if (IsLetterKey(key, SDLK_z, SDL_SCANCODE_Z))
            return (key.mod & KMOD_SHIFT) ? KeyCtrlY : KeyCtrlZ;
        if (IsLetterKey(key, SDLK_y, SDL_SCANCODE_Y))
            return KeyCtrlY;
    }
    return KeypadKey(key);
}

std::vector<std::string> KeysForText(const char* utf8) {
    // Characters beyond ASCII are left out: the font and the file names know only ASCII.
    std::vector<std::string> keys;
    for (const char* c = utf8; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte >= 32 && byte < 127)
            keys.emplace_back(1, char(byte));
    }
    return keys;
}

HostShortcut ShortcutForKeyDown(const SDL_Keysym& key) {
    if (!AltHeld(key) || CtrlHeld(key))
        return NoShortcut;
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)
        return FullscreenShortcut;
    if (IsLetterKey(key, SDLK_t, SDL_SCANCODE_T))
        return TessellationShortcut;
    return NoShortcut;
}
