#pragma once
// The screen as a host shows it: each byte looked up in the palette as a 32-bit colour.
#include <array>
#include <cstdint>

using ColourTable = std::array<uint32_t, 256>;

// 0xAARRGGBB for each index, every 6-bit component widened as (v << 2) | (v >> 4).
void BuildColourTable(const std::array<uint8_t, 768>& dac, ColourTable& table);

// Converts the 320x200 screen bytes; pitch is the byte distance between output rows.
void ConvertScreen(const uint8_t* screen, const ColourTable& table, void* out, int pitch);
// The same without vector instructions, for processors that lack them.
void ConvertScreenPortable(const uint8_t* screen, const ColourTable& table, void* out, int pitch);
