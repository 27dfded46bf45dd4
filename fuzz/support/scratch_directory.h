#pragma once
// A fresh private directory for one fuzz input: the editor runs inside it, so the names
// typed at its prompts create, read and refuse files there and nowhere else.
#include <string>

// Makes the directory and makes it the working directory.
void EnterScratchDirectory();
// Removes the directory with everything in it and goes back where the run started.
void LeaveScratchDirectory();
std::string ScratchDirectoryPath();

// Writes a file of the given bytes into the working directory.
void WriteScratchFile(const std::string& name, const void* data, size_t size);

// The descriptors the process holds now.
int OpenDescriptorCount();
