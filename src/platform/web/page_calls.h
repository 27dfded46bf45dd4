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
// tessellation view is open, its 60x60 picture in the same form.
void ShowOnPage(const uint8_t* screen, const uint8_t* tessellation);
// The repeat layout the page's tessellation view shows, or -1 while it is closed.
int PageTessellationLayout();
void BeepOnPage();
// Files were written, renamed or removed: the page keeps them in the browser's storage.
void StoreFilesOnPage();
// The editor has ended; the page says so.
void TellPageEditorEnded();
