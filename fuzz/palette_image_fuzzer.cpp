// Any bytes read as a PNG palette image (a strip or a grid of swatches): refused with a
// reason on one line, or a palette of 6-bit components.
#include <cstddef>
#include <cstdint>

#include "convert/palette_codecs.h"
#include "support/palette_reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckPaletteReader(data, size, DecodePaletteImage, PaletteFormat::Sheet);
    return 0;
}
