#pragma once
// Editing palette entries from the keyboard at the main loop: the red, green and blue of
// the current colour, copying it and spreading a ramp.
//
// The six keys above the arrows lie as a block of two rows and three columns: the top row
// (Ins, Home, PgUp) raises red, green, blue of the current colour by one, the bottom row
// (Del, End, PgDn) lowers them; a component at 63 or 0 beeps and stays. They act in both
// modes. In palette mode F5 copies the current colour into the entry under the palette
// cursor and F6 spreads a ramp between the two. The current colour is an
// end of every copy and ramp and keeps its components, so the readout still shows it.

void HandlePaletteEditKeys();
