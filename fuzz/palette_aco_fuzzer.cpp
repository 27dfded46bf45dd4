// Any bytes read as a Photoshop swatch file: refused with a reason on one line, or a palette of
// 6-bit components that, written again, reads back the same.
#include <cstddef>
#include <cstdint>

#include "convert/palette_codecs.h"
#include "support/palette_reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckPaletteReader(data, size, DecodeAcoPalette, PaletteFormat::Aco);
    return 0;
}
