#pragma once
// Pixel blocks: a 16-bit width, a 16-bit height, then width x height colour bytes row by
// row. A block is handed over as the address of its first word. None of these routines
// clips or checks: callers keep every rectangle on the screen.
#include <cstdint>

void PutBlock(const uint16_t* block, int16_t x, int16_t y);
void GetBlock(uint16_t* block, int16_t x, int16_t y);
void PutBlockMasked(int16_t keyColour, const uint16_t* block, int16_t x, int16_t y);
int16_t BlockPixel(const uint16_t* block, int16_t x, int16_t y);
// The block's pixel bytes, row by row after its two header words.
uint8_t* BlockPixels(uint16_t* block);
void SetBlockPixel(uint16_t* block, int16_t x, int16_t y, int16_t colour);
void PutBlockAnd(const uint16_t* block, int16_t x, int16_t y);
void PutBlockOr(const uint16_t* block, int16_t x, int16_t y);
void PutBlockXor(const uint16_t* block, int16_t x, int16_t y);
// Reads up to count bytes from the start of the file into buffer; a file that cannot be
// opened leaves buffer as it was.
void LoadFileToMemory(const char* path, void* buffer, uint16_t count);
