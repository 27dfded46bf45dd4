#pragma once
// Screen memory images: a 7-byte header (marker, segment, offset, length) and length data
// bytes, stored from the first byte of the 320x200 screen on.
#include <cstdint>
#include <string>
#include <vector>

constexpr int ScreenImageWidth = 320;
constexpr int ScreenImageHeight = 200;
constexpr size_t ScreenImageHeaderSize = 7;

// The screen the image leaves when loaded onto a screen of colour 0. The marker, segment
// and offset are not looked at, and data bytes past the screen's 64,000 are dropped. A
// file shorter than its header, or than the length it gives, is refused.
bool DecodeScreenImage(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& screen,
                       std::string& error);
