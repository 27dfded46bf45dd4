// The tile and the palette as the editor holds them, for the page's Share link: the bytes
// a picture file and a palette file saved now would hold. The page calls these directly
// while the editor rests (as spoken_words.cpp says); each pointer stays valid until the
// same call is made again.
#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/ports.h"
#include "shell/editor_state.h"

namespace {
std::array<uint8_t, 2 * TileWords> tileFile;
std::array<uint8_t, 768> paletteFile;
} // namespace

// The 404 bytes of the picture file: each word of the Tile, low byte first.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* TesselcraftTileFile() {
    for (int k = 0; k < TileWords; ++k) {
        tileFile[size_t(2 * k)] = uint8_t(editor.Tile[k] & 0xFF);
        tileFile[size_t(2 * k + 1)] = uint8_t(editor.Tile[k] >> 8);
    }
    return tileFile.data();
}

// The 768 bytes of the palette file, or null while the palette is the one the editor
// starts with.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* TesselcraftPaletteFile() {
    if (DacEntries() == DefaultPalette())
        return nullptr;
    paletteFile = DacEntries();
    return paletteFile.data();
}
