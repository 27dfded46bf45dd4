#pragma once
// The screen in words for the page's screen reader support: kept at every rest until the
// page takes them (spoken_words.cpp says how).

// At a rest: keeps what the screen came to show since the last rest, once the page listens.
void KeepSpokenChanges();
