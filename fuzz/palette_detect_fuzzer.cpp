// Any bytes as the input of tesselcraft-convert palette: refused with a reason on one line,
// or told as a format and read by that format's reader; the palette read, written as GIMP
// under a name made of the input's own first bytes and as a raw file, reads back the same.
#include <cstddef>
#include <cstdint>

#include "convert/palette_codecs.h"
#include "support/editor_invariants.h"
#include "support/palette_reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    PaletteRead read;
    std::string error;
    if (!DecodePalette(bytes, true, read, error)) {
        CheckRefusal(error);
        return 0;
    }
    if (DetectPaletteFormat(bytes) == PaletteFormat::Unknown)
        InvariantBroken("a palette read from a file of no format");
    if (read.colours < 1)
        InvariantBroken("a palette of no colours");
    const std::string name(bytes.begin(), bytes.begin() + std::ptrdiff_t(size < 24 ? size : 24));
    for (const PaletteFormat format : {PaletteFormat::Gimp, PaletteFormat::Raw}) {
        Palette6 again{};
        if (!DecodePalette(EncodePalette(format, read.palette, name), again, error) ||
            again != read.palette)
            InvariantBroken("the palette written again does not read back the same");
    }
    return 0;
}
