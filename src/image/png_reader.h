#pragma once
// Reading PNG files of any colour type: palette images keep their indices, every other
// kind comes out as 8-bit RGB.
#include <cstdint>
#include <string>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    // True for a palette image: pixels then holds one index per pixel. Otherwise it
    // holds red, green, blue per pixel; 16-bit samples are scaled to 8 bits, grey is
    // spread to all three, and alpha is dropped (each pixel keeps its stored colour).
    bool indexed = false;
    std::vector<uint8_t> pixels;
    // A palette image's own palette, red, green, blue per entry; its pixels may hold
    // indices past its end, which no decoder gives a colour.
    std::vector<uint8_t> palette;
};

// The largest image read, in pixels; larger ones are refused before any is decoded.
constexpr int64_t MaxPngPixels = int64_t(1) << 26;

// Decodes a whole PNG file held in memory. On failure returns false and says why in error.
bool DecodePng(const std::vector<uint8_t>& bytes, PngImage& image, std::string& error);
