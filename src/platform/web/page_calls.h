#pragma once
// The calls from the editor's host into the page around it (web/page.js), which shows the
// screen, hands over the keys, sounds the beep and keeps the files in the browser's storage.
#include <cstddef>
#include <cstdint>

// Copies the keys typed since the last call: each as its length (1 or 2) and its bytes.
// Returns how many bytes it wrote.
int TakePageKeys(uint8_t* buffer, int capacity);
// Rests until the page has news (a key, a change of view) or the time is up; true when the
// page woke it.
bool RestUntilPageEvent(int milliseconds);
// Shows the 320x200 screen, four bytes a pixel (red, green, blue, opaque), and, when the
// tessellation view is open, its 60x60 picture in the same form, captioned with the repeat
// layout drawing goes through (-1: none, the picture is the plain grid).
void ShowOnPage(const uint8_t* screen, const uint8_t* tessellation, int layout);
// Whether the page's tessellation view is open.
bool PageTessellationOpen();
void BeepOnPage();
// Files were written, renamed or removed: the page keeps them in the browser's storage.
void StoreFilesOnPage();
// The editor has ended; the page says so.
void TellPageEditorEnded();
