#pragma once
// Reading an input whole, and writing an output so that a failure leaves nothing behind:
// the bytes go to a new file beside the output, renamed into place once complete.
#include <cstdint>
#include <string>
#include <vector>

#include "image/indexed_png.h"

// Messages name the file: "PATH: reason".
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// An output written whole into a temporary file beside it, not yet in its place: several
// outputs of one command are all written before any is put in place, so that a failure
// on the way leaves none.
struct StagedOutput {
    std::string path;
    std::string temporaryPath;
};

bool StageOutputBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                      StagedOutput& staged, std::string& error);
bool StageOutputPng(const std::string& path, int width, int height, const uint8_t* pixels,
                    const Rgb8Palette& palette, StagedOutput& staged, std::string& error);
// Renames the temporary into place; on failure removes it.
bool CommitOutput(const StagedOutput& staged, std::string& error);
void DiscardOutput(const StagedOutput& staged);

bool WriteOutputBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                      std::string& error);

bool WriteOutputPng(const std::string& path, int width, int height, const uint8_t* pixels,
                    const Rgb8Palette& palette, std::string& error);

// True when both names lead to one existing file.
bool IsSameFile(const std::string& first, const std::string& second);
