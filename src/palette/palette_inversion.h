#pragma once

// Every component v of all 256 entries becomes 63 - v.
void InvertPalette();
