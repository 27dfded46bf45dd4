#pragma once
// What holds for every palette reader of the converter, whatever bytes it is given: it
// either refuses them saying why or gives 6-bit components; what it reads, written again
// in its own format, reads back the same; and the reader all commands use, which tells
// the format by content, agrees.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/palette_formats.h"

using PaletteReader = bool (*)(const std::vector<uint8_t>&, Palette6&, std::string&);

void CheckPaletteReader(const uint8_t* data, size_t size, PaletteReader read, PaletteFormat format);
