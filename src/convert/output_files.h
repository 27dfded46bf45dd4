#pragma once
// Reading an input whole, and writing an output so that a failure leaves nothing behind:
// the bytes go to a new file beside the output, renamed into place once complete.
#include <cstdint>
#include <string>
#include <vector>

#include "image/indexed_png.h"

// Messages name the file: "PATH: reason".
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

bool WriteOutputBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                      std::string& error);

bool WriteOutputPng(const std::string& path, int width, int height, const uint8_t* pixels,
                    const Rgb8Palette& palette, std::string& error);

// True when both names lead to one existing file.
bool IsSameFile(const std::string& first, const std::string& second);
