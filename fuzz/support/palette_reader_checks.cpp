#include "support/palette_reader_checks.h"

#include "support/editor_invariants.h"

void CheckRefusal(const std::string& error) {
    if (error.empty())
        InvariantBroken("a refusal without a reason");
    if (error.find('\n') != std::string::npos)
        InvariantBroken("a reason of more than one line");
}

void CheckPaletteReader(const uint8_t* data, size_t size, PaletteDecoder read,
                        PaletteFormat format) {
    const std::vector<uint8_t> bytes(data, data + size);
    PaletteColours colours;
    std::string error;
    if (!read(bytes, colours, error)) {
        CheckRefusal(error);
        return;
    }
    if (colours.Count() == 0)
        InvariantBroken("a palette of no colours");
    for (const uint8_t component : colours.Entries())
        if (component > 63)
            InvariantBroken("a component past 63");
    PaletteRead general;
    std::string generalError;
    if (DetectPaletteFormat(bytes) == format &&
        (!DecodePalette(bytes, true, general, generalError) ||
         general.palette != colours.Entries() || general.colours != colours.Count()))
        InvariantBroken("the format told by content reads the palette otherwise");
    if (format == PaletteFormat::Sheet)
        return;
    const std::vector<uint8_t> written = EncodePalette(format, colours.Entries(), "fuzz");
    PaletteColours again;
    if (!read(written, again, error) || again.Entries() != colours.Entries())
        InvariantBroken("the palette written again does not read back the same");
}
