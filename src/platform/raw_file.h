#pragma once
// Reading the start of a file with no file number and no error report, for the block
// routines' LoadFileToMemory.
#include <cstddef>

// Opens the file read-only, reads up to count bytes from its start into buffer and closes
// it again. Returns the number of bytes stored; a file that cannot be opened stores none.
size_t ReadFileStart(const char* path, void* buffer, size_t count);
