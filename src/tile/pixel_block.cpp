#include "tile/pixel_block.h"

#include <bit>
#include <cstring>

#include "platform/ports.h"
#include "platform/raw_file.h"
#include "platform/screen_rows.h"
#include "platform/video.h"

// A block's bytes are its words written out low byte first, which is how they lie in
// memory on this machine; the routines below read them as bytes.
static_assert(std::endian::native == std::endian::little);

namespace {
constexpr int HeaderBytes = 4;

// VGA function select, bits 4-3 of the data rotate register.
constexpr uint8_t FunctionBits = 0x18;
constexpr uint8_t FunctionAnd = 0x08;
constexpr uint8_t FunctionOr = 0x10;
constexpr uint8_t FunctionXor = 0x18;

const uint8_t* Pixels(const uint16_t* block) {
    return reinterpret_cast<const uint8_t*>(block) + HeaderBytes;
}

int Offset(int16_t x, int16_t y) {
    return ScreenWidth * y + x;
}

// Leaves the rotate count and bits 5-7 of register 3 as they were.
void SelectFunction(uint8_t function) {
    OutPort(GraphicsIndexPort, DataRotateRegister);
    const uint8_t value = InPort(GraphicsDataPort);
    OutPort(GraphicsDataPort, uint8_t((value & ~FunctionBits) | function));
}

// Each byte is read first so that the latch holds the old screen byte, which the
// controller then combines with the byte written.
void PutBlockCombined(uint8_t function, const uint16_t* block, int16_t x, int16_t y) {
    const int width = block[0];
    const int height = block[1];
    const uint8_t* source = Pixels(block);
    SelectFunction(function);
    int d = Offset(x, y);
    for (int row = 0; row < height; ++row, d += ScreenWidth)
        for (int i = 0; i < width; ++i) {
            ReadVideoByte(unsigned(d + i));
            WriteVideoByte(unsigned(d + i), *source++);
        }
    SelectFunction(0);
}
} // namespace

void PutBlock(const uint16_t* block, int16_t x, int16_t y) {
    const int width = block[0];
    const int height = block[1];
    const uint8_t* source = Pixels(block);
    CopyRows(VideoMemory + Offset(x, y), ScreenWidth, source, width, width, height);
}

void GetBlock(uint16_t* block, int16_t x, int16_t y) {
    const int width = block[0];
    const int height = block[1];
    CopyRows(BlockPixels(block), width, VideoMemory + Offset(x, y), ScreenWidth, width, height);
}

void PutBlockMasked(int16_t keyColour, const uint16_t* block, int16_t x, int16_t y) {
    const int width = block[0];
    const int height = block[1];
    const uint8_t* source = Pixels(block);
    uint8_t* destination = VideoMemory + Offset(x, y);
    if (keyColour < 0 || keyColour > 255) { // no pixel can match: a plain put
        PutBlock(block, x, y);
        return;
    }
    // Written as a select rather than a skip, so that a row becomes a few vector blends.
    const uint8_t key = uint8_t(keyColour);
    for (int row = 0; row < height; ++row, source += width, destination += ScreenWidth)
        for (int i = 0; i < width; ++i)
            destination[i] = source[i] == key ? destination[i] : source[i];
}

uint8_t* BlockPixels(uint16_t* block) {
    return reinterpret_cast<uint8_t*>(block) + HeaderBytes;
}

int16_t BlockPixel(const uint16_t* block, int16_t x, int16_t y) {
    return Pixels(block)[y * block[0] + x];
}

void SetBlockPixel(uint16_t* block, int16_t x, int16_t y, int16_t colour) {
    BlockPixels(block)[y * block[0] + x] = uint8_t(colour & 0xFF);
}

void PutBlockAnd(const uint16_t* block, int16_t x, int16_t y) {
    PutBlockCombined(FunctionAnd, block, x, y);
}

void PutBlockOr(const uint16_t* block, int16_t x, int16_t y) {
    PutBlockCombined(FunctionOr, block, x, y);
}

void PutBlockXor(const uint16_t* block, int16_t x, int16_t y) {
    PutBlockCombined(FunctionXor, block, x, y);
}

void LoadFileToMemory(const char* path, void* buffer, uint16_t count) {
    ReadFileStart(path, buffer, count);
}
