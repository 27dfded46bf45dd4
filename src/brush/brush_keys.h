#pragma once
// The brush's keys, in EditMode at the main loop: G grabs a rectangle into the brush
// (brush/grab_tool.h), Ctrl+C takes the whole tile, P and Ctrl+V stamp the brush at the
// tile cursor (a beep while there is none).
void HandleBrushKeys();
