#include "tile/pixel_block.h"

void PutBlock(const uint16_t*, int16_t, int16_t) {}
void GetBlock(uint16_t*, int16_t, int16_t) {}
void PutBlockMasked(int16_t, const uint16_t*, int16_t, int16_t) {}
int16_t BlockPixel(const uint16_t*, int16_t, int16_t) {
    return 0;
}
void SetBlockPixel(uint16_t*, int16_t, int16_t, int16_t) {}
void PutBlockAnd(const uint16_t*, int16_t, int16_t) {}
void PutBlockOr(const uint16_t*, int16_t, int16_t) {}
void PutBlockXor(const uint16_t*, int16_t, int16_t) {}
void LoadFileToMemory(const char*, void*, uint16_t) {}
