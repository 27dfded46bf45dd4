#pragma once
// Editing palette entries from the keyboard at the main loop: the red, green and blue of
// the current colour, copying it and spreading a ramp.

void HandlePaletteEditKeys();
