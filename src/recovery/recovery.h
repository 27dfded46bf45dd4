#pragma once
// The recovery file: unsaved work kept on disk while the editor runs, offered back at the
// next start after a crash.

// Once the start screen is drawn: offers a recovery file left by an earlier run.
void OfferRecovery();
// The main loop is about to wait for a key: brings the recovery file up to date.
void UpdateRecoveryFile();
// The user chose to leave: the session's file goes.
void DiscardRecoveryFile();
// The tile, or the palette, now equals a file: it has just been saved or loaded.
void MarkTileSaved();
void MarkPaletteSaved();
