/*
 * Reads each palette entry back from the DAC and writes its complement to the same index, so a
 * second run restores the palette.
 */
#include "palette/palette_inversion.h"

#include "platform/ports.h"

void InvertPalette() {
    for (int i = 0; i < 256; ++i) {
        OutPort(DacReadIndexPort, uint8_t(i));
        const uint8_t r = InPort(DacDataPort);
        const uint8_t g = InPort(DacDataPort);
        const uint8_t b = InPort(DacDataPort);
        OutPort(DacWriteIndexPort, uint8_t(i));
        OutPort(DacDataPort, uint8_t(63 - r));
        OutPort(DacDataPort, uint8_t(63 - g));
        OutPort(DacDataPort, uint8_t(63 - b));
    }
}
