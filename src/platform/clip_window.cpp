#include "platform/clip_window.h"

void SetClipWindow(int, int, int, int, int) {}
void ResetClipWindow() {}
void DrawCircle(int, int, int, int) {}
void FloodFill(int, int, int) {}
