#pragma once
// The PALETTE module: one display palette entry at a time through the DAC registers.
#include <cstdint>

struct RGBTriple {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

void GetRGB(int16_t index, RGBTriple& record);
void SetRGB(int16_t index, const RGBTriple& record);
