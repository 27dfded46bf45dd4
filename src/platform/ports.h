#pragma once
// The I/O ports the editor drives: the DAC (3C7h, 3C8h, 3C9h) and the graphics
// controller (3CEh index, 3CFh data).
#include <array>
#include <cstdint>

constexpr uint16_t DacReadIndexPort = 0x3C7;
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;
constexpr uint16_t GraphicsIndexPort = 0x3CE;
constexpr uint16_t GraphicsDataPort = 0x3CF;
constexpr uint8_t DataRotateRegister = 3;

void OutPort(uint16_t port, uint8_t value);
uint8_t InPort(uint16_t port);

// Resets the DAC to the default palette and the graphics controller to its mode-set values.
void ResetDisplayHardware();

// What the hosts need to show the screen: the 256 entries, three 6-bit components each,
// and a counter that moves on whenever an entry may have changed.
const std::array<uint8_t, 768>& DacEntries();
uint32_t DacChangeCount();

// The standard palette of the 256-colour mode.
const std::array<uint8_t, 768>& DefaultPalette();
