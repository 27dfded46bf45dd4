#include "support/palette_reader_checks.h"

#include "support/editor_invariants.h"

void CheckPaletteReader(const uint8_t* data, size_t size, PaletteReader read,
                        PaletteFormat format) {
    const std::vector<uint8_t> bytes(data, data + size);
    Palette6 palette{};
    std::string error;
    const bool readable = read(bytes, palette, error);
    if (!readable) {
        if (error.empty())
            InvariantBroken("a refusal without a reason");
        if (error.find('\n') != std::string::npos)
            InvariantBroken("a reason of more than one line");
        return;
    }
    for (const uint8_t component : palette)
        if (component > 63)
            InvariantBroken("a component past 63");
    // The reader every command uses takes these bytes for the same palette when it takes
    // them for this format.
    Palette6 general{};
    std::string generalError;
    if (DetectPaletteFormat(bytes) == format &&
        (!DecodePalette(bytes, general, generalError) || general != palette))
        InvariantBroken("the format told by content reads the palette otherwise");
    if (format == PaletteFormat::Sheet)
        return;
    const std::vector<uint8_t> written = EncodePalette(format, palette, "fuzz");
    Palette6 again{};
    if (!read(written, again, error) || again != palette)
        InvariantBroken("the palette written again does not read back the same");
}
