#pragma once
// 8-bit indexed PNG files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Rgb8Palette = std::array<uint8_t, 768>;

// The display's 6-bit components as 8-bit ones: (v << 2) | (v >> 4).
Rgb8Palette WidenPalette(const std::array<uint8_t, 768>& sixBit);

// The PNG file of width x height pixels, one palette index each, row by row. On failure
// returns false and says why in error.
bool EncodeIndexedPng(int width, int height, const uint8_t* pixels, const Rgb8Palette& palette,
                      std::vector<uint8_t>& bytes, std::string& error);

// The same PNG written to a file; an error names the file.
bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const Rgb8Palette& palette, std::string& error);
