// make_icon: draws the desktop icon at one size, as a window onto the endless repeat of a
// tile, each tile pixel an exact square of whole screen pixels, so that every size is sharp.
// Run at build time; not installed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/indexed_png.h"
#include "platform/ports.h"

namespace {

constexpr int TileSide = 20;
constexpr int TileHeaderBytes = 4;

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon TILE SIZE OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string tile{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int size = std::atoi(argv[2]);
    if (tile.size() != TileHeaderBytes + TileSide * TileSide || size < 1 || size > 1024) {
        std::fprintf(stderr, "make_icon: needs a 404-byte picture file and a size of 1-1024\n");
        return 2;
    }
    // Icons under 120 pixels show the repeat at its own size; larger ones magnify it by
    // whole steps, so that some three copies show across any icon from 60 pixels up.
    const int scale = size < 120 ? 1 : size / 60;
    std::vector<uint8_t> pixels(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[size_t(y * size + x)] = uint8_t(tile[size_t(
                TileHeaderBytes + (y / scale) % TileSide * TileSide + (x / scale) % TileSide)]);
    std::string error;
    if (!WriteIndexedPng(argv[3], size, size, pixels.data(), WidenPalette(DefaultPalette()),
                         error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
