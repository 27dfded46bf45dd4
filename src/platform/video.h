#pragma once
// Video memory of the 320x200 256-colour mode and the graphics controller in front of it.
#include <cstdint>

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int FrameBufferSize = ScreenWidth * ScreenHeight;
constexpr int VideoMemorySize = 65536;

// The 64 KiB window; its first 64,000 bytes are the screen, row after row.
extern uint8_t VideoMemory[VideoMemorySize];
inline uint8_t* const FrameBuffer = VideoMemory;

// A byte access through the graphics controller: a read loads the latch, a write stores
// the byte combined with the latch as register 3 (rotate count, function select) says.
// Plain copies may use VideoMemory directly while the function is 00 and the rotate 0.
uint8_t ReadVideoByte(unsigned offset);
void WriteVideoByte(unsigned offset, uint8_t value);
