#include "palette/palette.h"

#include "platform/ports.h"

void GetRGB(int16_t index, RGBTriple& record) {
    OutPort(DacReadIndexPort, uint8_t(index));
    record.red = InPort(DacDataPort);
    record.green = InPort(DacDataPort);
    record.blue = InPort(DacDataPort);
}

void SetRGB(int16_t index, const RGBTriple& record) {
    OutPort(DacWriteIndexPort, uint8_t(index));
    OutPort(DacDataPort, record.red);
    OutPort(DacDataPort, record.green);
    OutPort(DacDataPort, record.blue);
}
