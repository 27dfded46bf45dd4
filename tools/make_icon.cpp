// make_icon: draws the desktop icon at one size as an indexed PNG in the editor's start
// palette. Run at build time; not installed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "icon_pixels.h"
#include "image/indexed_png.h"
#include "platform/ports.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon TILE SIZE OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string tile{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int size = std::atoi(argv[2]);
    const std::vector<uint8_t> pixels = IconPixels(tile, size);
    if (pixels.empty()) {
        std::fprintf(stderr, "make_icon: needs a 404-byte picture file and a size of 1-1024\n");
        return 2;
    }
    std::string error;
    if (!WriteIndexedPng(argv[3], size, size, pixels.data(), WidenPalette(DefaultPalette()),
                         error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
