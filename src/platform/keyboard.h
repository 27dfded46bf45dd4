#pragma once
// The key queue. A key is one character, or a zero character and a PC scan code.
#include <cstdint>
#include <string>

// Takes the oldest waiting key, or "" when none waits. Never waits itself.
std::string PollKey();
// Polls until a key arrives.
std::string WaitKey();
void PushKey(std::string key);
void DiscardKeys();
bool KeyWaiting();

inline std::string ScanKey(uint8_t scanCode) {
    return std::string{'\0', char(scanCode)};
}

constexpr uint8_t ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
                  ScanEnd = 79, ScanDown = 80, ScanPgDn = 81, ScanIns = 82, ScanDel = 83,
                  ScanF1 = 59, ScanF5 = 63, ScanF6 = 64, ScanF7 = 65, ScanF8 = 66, ScanF9 = 67,
                  ScanF10 = 68, ScanF11 = 133, ScanF12 = 134, ScanCtrlLeft = 115,
                  ScanCtrlRight = 116, ScanCtrlEnd = 117, ScanCtrlPgDn = 118, ScanCtrlHome = 119,
                  ScanCtrlPgUp = 132, ScanCtrlUp = 141, ScanCtrlDown = 145, ScanShiftTab = 15;

inline const std::string KeyTab{"\t"};
inline const std::string KeyEnter{"\r"};
inline const std::string KeyEsc{"\x1b"};
inline const std::string KeyBackspace{"\b"};
inline const std::string KeyCtrlC{"\x03"};
inline const std::string KeyCtrlV{"\x16"};
inline const std::string KeyCtrlY{"\x19"};
inline const std::string KeyCtrlZ{"\x1a"};
inline const std::string KeyUp = ScanKey(ScanUp);
inline const std::string KeyDown = ScanKey(ScanDown);
inline const std::string KeyLeft = ScanKey(ScanLeft);
inline const std::string KeyRight = ScanKey(ScanRight);

// True while the name prompt takes a line or shows why a file operation failed: a window
// close request waits until it ends.
void SetLineInputActive(bool active);
bool LineInputActive();
