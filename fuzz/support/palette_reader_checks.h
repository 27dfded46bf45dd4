#pragma once
// What holds for every palette reader of the converter, whatever bytes it is given: it
// either refuses them saying why on one line or finds at least one colour of 6-bit
// components; what it reads, written again in its own format, reads back the same; and the
// reader all commands use, which tells the format by content, agrees (with --first-256,
// for any number of colours).
#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/palette_codecs.h"

void CheckPaletteReader(const uint8_t* data, size_t size, PaletteDecoder read,
                        PaletteFormat format);

// A refusal's reason: there, and one line.
void CheckRefusal(const std::string& error);
