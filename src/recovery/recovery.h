#pragma once
// The recovery file: unsaved work kept on disk while the editor runs, offered back at the
// next start after a crash.
#include "shell/editor_state.h"

struct WholeScreen;

// Once the start screen is drawn: offers a recovery file left by an earlier run.
void OfferRecovery();
// The main loop or a shape tool is about to wait for a key: brings the recovery file up to
// date, and says on the MessageRow, once, when the work cannot be kept.
void UpdateRecoveryFile();
// The same, from a prompt or a question about to be asked, before it writes on the
// MessageRow: what there is to say waits for the next wait of the main loop or a tool.
void UpdateRecoveryFileBeforeAsking();
// A tool that ends on the screen it began on (the grab) names that screen while it runs,
// and where it leaves the tile cursor; records then hold the main loop as the tool will
// leave it. Null when the tool ends.
void SetScreenAToolLeaves(const WholeScreen* screen, GridPoint cursor);
// The user chose to leave: the session's file goes.
void DiscardRecoveryFile();
// The tile, or the palette, now equals a file: it has just been saved or loaded.
void MarkTileSaved();
void MarkPaletteSaved();
