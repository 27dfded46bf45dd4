#pragma once
// The FORMATS module: memory images of the whole screen. A file is a 7-byte header
// (marker, segment, offset, length, words low byte first) and then length data bytes.
#include <string_view>

// Copies the file's data into video memory from byte 0 on. Every failure ends the program:
// a file shorter than its header says with "Bad file mode", after storing what it holds.
void LoadScreenImage(std::string_view name);
