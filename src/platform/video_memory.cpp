#include "platform/ports.h"
#include "platform/video.h"

uint8_t VideoMemory[VideoMemorySize];

namespace {
uint8_t latch;
uint8_t graphicsIndex;
uint8_t graphicsRegisters[9];

uint8_t RotateRight(uint8_t value, unsigned count) {
    count &= 7;
    return count == 0 ? value : uint8_t((value >> count) | (value << (8 - count)));
}

uint8_t dacReadIndex, dacWriteIndex, dacReadComponent, dacWriteComponent;
std::array<uint8_t, 768> dac;
uint32_t dacChanges;
} // namespace

uint8_t ReadVideoByte(unsigned offset) {
    latch = VideoMemory[offset & 0xFFFF];
    return latch;
}

void WriteVideoByte(unsigned offset, uint8_t value) {
    const uint8_t mode = graphicsRegisters[DataRotateRegister];
    value = RotateRight(value, mode & 7);
    switch ((mode >> 3) & 3) {
    case 1:
        value &= latch;
        break;
    case 2:
        value |= latch;
        break;
    case 3:
        value ^= latch;
        break;
    default:
        break;
    }
    VideoMemory[offset & 0xFFFF] = value;
}

void OutPort(uint16_t port, uint8_t value) {
    switch (port) {
    case DacReadIndexPort:
        dacReadIndex = value;
        dacReadComponent = 0;
        break;
    case DacWriteIndexPort:
        dacWriteIndex = value;
        dacWriteComponent = 0;
        break;
    case DacDataPort:
        dac[dacWriteIndex * 3 + dacWriteComponent] = value & 63;
        ++dacChanges;
        if (++dacWriteComponent == 3) {
            dacWriteComponent = 0;
            ++dacWriteIndex; // wraps from 255 to 0 by itself
        }
        break;
    case GraphicsIndexPort:
        graphicsIndex = value & 15;
        break;
    case GraphicsDataPort:
        if (graphicsIndex < sizeof graphicsRegisters)
            graphicsRegisters[graphicsIndex] = value;
        break;
    default:
        break;
    }
}

uint8_t InPort(uint16_t port) {
    switch (port) {
    case DacDataPort: {
        const uint8_t value = dac[dacReadIndex * 3 + dacReadComponent];
        if (++dacReadComponent == 3) {
            dacReadComponent = 0;
            ++dacReadIndex;
        }
        return value;
    }
    case DacWriteIndexPort:
        return dacWriteIndex;
    case GraphicsIndexPort:
        return graphicsIndex;
    case GraphicsDataPort:
        return graphicsIndex < sizeof graphicsRegisters ? graphicsRegisters[graphicsIndex] : 0;
    default:
        return 0xFF;
    }
}

void ResetDisplayHardware() {
    dac = DefaultPalette();
    ++dacChanges;
    dacReadIndex = dacWriteIndex = dacReadComponent = dacWriteComponent = 0;
    graphicsIndex = 0;
    for (uint8_t& r : graphicsRegisters)
        r = 0;
    // Mode 13h: chain-odd/even off, 256-colour shift; bit mask all planes.
    graphicsRegisters[5] = 0x40;
    graphicsRegisters[6] = 0x05;
    graphicsRegisters[7] = 0x0F;
    graphicsRegisters[8] = 0xFF;
    latch = 0;
}

const std::array<uint8_t, 768>& DacEntries() {
    return dac;
}
uint32_t DacChangeCount() {
    return dacChanges;
}
