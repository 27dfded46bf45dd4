// Host key events become the editor's key strings: synthetic SDL events on the dummy
// display, read back through the key queue.
#include <gtest/gtest.h>

#include "dummy_display.h"
#include "platform/keyboard.h"
#include "platform/sdl/window.h"

namespace {

// One key press as the desktop reports it: a key-down event, and for keys that type a
// character the text input event that follows it.
struct KeyPress {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint16_t mod;
    const char* text; // nullptr: no text event comes for this key
    std::vector<std::string> expected;
};

void PrintTo(const KeyPress& press, std::ostream* out) {
    *out << press.name;
}

const KeyPress keyPresses[] = {
    {"LetterFromTextOnly", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a", {"a"}},
    {"ShiftedLetter", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A", {"A"}},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " ", {" "}},
    {"PlusOnAnotherLayout", SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LSHIFT, "+", {"+"}},
    {"LayoutLetterAtOtherPlace", SDLK_z, SDL_SCANCODE_Y, KMOD_NONE, "z", {"z"}},
    {"KeypadDigitWithNumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, "8", {"8"}},
    {"CharacterBeyondAscii", SDLK_e, SDL_SCANCODE_E, KMOD_NONE, "\xc3\xa9", {}},
    {"KeyWithoutText", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, nullptr, {}},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, {KeyEnter}},
    {"KeypadEnter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, nullptr, {KeyEnter}},
    {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, {KeyEsc}},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, nullptr, {KeyTab}},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr, {KeyBackspace}},
    {"CtrlC", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, nullptr, {KeyCtrlC}},
    {"CtrlCOnCyrillicLayout", 0x441, SDL_SCANCODE_C, KMOD_RCTRL, nullptr, {KeyCtrlC}},
    {"CtrlShiftCStaysCtrlC", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT, nullptr, {KeyCtrlC}},
    {"CtrlOnOtherLetter", SDLK_b, SDL_SCANCODE_B, KMOD_LCTRL, nullptr, {}},
    {"CtrlV", SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL, nullptr, {KeyCtrlV}},
    {"CtrlShiftVStaysCtrlV", SDLK_v, SDL_SCANCODE_V, KMOD_RCTRL | KMOD_LSHIFT, nullptr, {KeyCtrlV}},
    {"CtrlVOnCyrillicLayout", 0x43c, SDL_SCANCODE_V, KMOD_LCTRL, nullptr, {KeyCtrlV}},
    // Dvorak has its V where QWERTY has its period: the letter counts, not the place.
    {"CtrlVOnDvorak", SDLK_v, SDL_SCANCODE_PERIOD, KMOD_LCTRL, nullptr, {KeyCtrlV}},
    {"CtrlAtVsPlaceOnDvorak", SDLK_k, SDL_SCANCODE_V, KMOD_LCTRL, nullptr, {}},
    {"CtrlZ", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, nullptr, {KeyCtrlZ}},
    {"CtrlY", SDLK_y, SDL_SCANCODE_Y, KMOD_RCTRL, nullptr, {KeyCtrlY}},
    {"CtrlShiftZ", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, nullptr, {KeyCtrlY}},
    {"CtrlShiftY", SDLK_y, SDL_SCANCODE_Y, KMOD_LCTRL | KMOD_RSHIFT, nullptr, {KeyCtrlY}},
    // German layouts swap the two letters: the letter counts, not the place.
    {"CtrlZOnQwertz", SDLK_z, SDL_SCANCODE_Y, KMOD_LCTRL, nullptr, {KeyCtrlZ}},
    {"CtrlYOnQwertz", SDLK_y, SDL_SCANCODE_Z, KMOD_LCTRL, nullptr, {KeyCtrlY}},
    {"CtrlZOnCyrillicLayout", 0x44f, SDL_SCANCODE_Z, KMOD_LCTRL, nullptr, {KeyCtrlZ}},
    {"CtrlYOnGreekLayout", 0x3c5, SDL_SCANCODE_Y, KMOD_LCTRL, nullptr, {KeyCtrlY}},
    // AltGr with Ctrl types characters on some layouts; the letter alone is no command.
    {"CtrlAltZ", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LALT, nullptr, {}},
    {"ZAlone", SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, "z", {"z"}},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, nullptr, {KeyUp}},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, nullptr, {KeyDown}},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, nullptr, {KeyLeft}},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, nullptr, {KeyRight}},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, nullptr, {ScanKey(ScanHome)}},
    {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, nullptr, {ScanKey(ScanEnd)}},
    {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, nullptr, {ScanKey(ScanPgUp)}},
    {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, nullptr, {ScanKey(ScanPgDn)}},
    {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, nullptr, {ScanKey(ScanIns)}},
    {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, nullptr, {ScanKey(ScanDel)}},
    {"CtrlLeft", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, nullptr, {ScanKey(ScanCtrlLeft)}},
    {"CtrlRight", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_RCTRL, nullptr, {ScanKey(ScanCtrlRight)}},
    {"CtrlEnd", SDLK_END, SDL_SCANCODE_END, KMOD_LCTRL, nullptr, {ScanKey(ScanCtrlEnd)}},
    // Not the arrows: the cursors stay put.
    {"CtrlUp", SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL, nullptr, {ScanKey(141)}},
    {"CtrlDown", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_RCTRL, nullptr, {ScanKey(145)}},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, nullptr, {ScanKey(ScanF1)}},
    {"F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, nullptr, {ScanKey(63)}},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, nullptr, {ScanKey(ScanF10)}},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, nullptr, {ScanKey(ScanF11)}},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, nullptr, {ScanKey(ScanF12)}},
    {"KeypadUpWithoutNumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, nullptr, {KeyUp}},
    {"KeypadDelWithoutNumLock",
     SDLK_KP_PERIOD,
     SDL_SCANCODE_KP_PERIOD,
     KMOD_NONE,
     nullptr,
     {ScanKey(ScanDel)}},
    {"ShiftAlone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, nullptr, {}},
};

class KeyMapping : public ::testing::TestWithParam<KeyPress> {
  protected:
    void SetUp() override { StartHostOnDummyDisplay(); }
};

TEST_P(KeyMapping, DeliversTheKeyStringOnce) {
    const KeyPress& press = GetParam();
    PushKeyDown(press.sym, press.scancode, press.mod);
    if (press.text)
        PushText(press.text);
    EXPECT_EQ(TakeKeys(), press.expected);
}

INSTANTIATE_TEST_SUITE_P(EveryKeyOfTheTable, KeyMapping, ::testing::ValuesIn(keyPresses),
                         [](const auto& info) { return std::string(info.param.name); });

class HostKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHostOnDummyDisplay();
        SetLineInputActive(false);
    }
    void TearDown() override { SetLineInputActive(false); }
};

TEST_F(HostKeys, TextOfSeveralCharactersGivesOneKeyEach) {
    PushText("ab1");
    EXPECT_EQ(TakeKeys(), (std::vector<std::string>{"a", "b", "1"}));
}

TEST_F(HostKeys, RepeatedKeyDownsFromTheDesktopAreDelivered) {
    PushKeyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, false);
    PushKeyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, true);
    PushKeyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, true);
    EXPECT_EQ(TakeKeys(), (std::vector<std::string>{KeyRight, KeyRight, KeyRight}));
}

TEST_F(HostKeys, AltEnterTogglesFullscreenAndIsNotDelivered) {
    PushKeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{});
    EXPECT_TRUE(SDL_GetWindowFlags(SDL_GetWindowFromID(WindowID())) &
                SDL_WINDOW_FULLSCREEN_DESKTOP);
    PushKeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT);
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{});
    EXPECT_FALSE(SDL_GetWindowFlags(SDL_GetWindowFromID(WindowID())) &
                 SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(HostKeys, AltTOpensAndClosesTheTessellationViewAndItsTextIsNotDelivered) {
    while (TessellationViewOpen())
        ToggleTessellationView();
    PushKeyDown(SDLK_t, SDL_SCANCODE_T, KMOD_LALT);
    PushText("t");
    PushKeyDown(SDLK_t, SDL_SCANCODE_T, KMOD_NONE);
    PushText("t");
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"t"});
    EXPECT_TRUE(TessellationViewOpen());
    // Held down, the shortcut does not flicker the view.
    PushKeyDown(SDLK_t, SDL_SCANCODE_T, KMOD_LALT, true);
    PushText("t");
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{});
    EXPECT_TRUE(TessellationViewOpen());
    PushKeyDown(SDLK_t, SDL_SCANCODE_T, KMOD_RALT);
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{});
    EXPECT_FALSE(TessellationViewOpen());
}

TEST_F(HostKeys, CloseRequestIsDeliveredAsTheQuitKeyOnce) {
    // Closing the window sends both of these; the editor gets one "x".
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushQuit();
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"x"});
}

TEST_F(HostKeys, CloseRequestWaitsWhileANamePromptTakesALine) {
    PushText("a");
    SetLineInputActive(true);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushText("b");
    EXPECT_EQ(TakeKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{});
    SetLineInputActive(false);
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"x"});
}

TEST_F(HostKeys, CloseRequestWaitsForAPromptThatAKeyTypedBeforeItOpens) {
    PushText("s");
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(PollKey(), "s");
    SetLineInputActive(true); // "s" asks for a name
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{});
    SetLineInputActive(false);
    EXPECT_EQ(TakeKeys(), std::vector<std::string>{"x"});
}

} // namespace
