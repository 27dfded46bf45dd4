// web_icon_pixels: the icon at one size for the page, where the build has no PNG library:
// its size x size palette indices followed by the 768 bytes of the editor's start palette
// (6-bit components), for web/icon_png.py to write as a PNG. Built with Emscripten and run
// under Node.js at build time; not installed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "icon_pixels.h"
#include "platform/ports.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: web_icon_pixels TILE SIZE OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string tile{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<uint8_t> pixels = IconPixels(tile, std::atoi(argv[2]));
    if (pixels.empty()) {
        std::fprintf(stderr,
                     "web_icon_pixels: needs a 404-byte picture file and a size of 1-1024\n");
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    out.write(reinterpret_cast<const char*>(DefaultPalette().data()), 768);
    out.close();
    if (!out) {
        std::fprintf(stderr, "web_icon_pixels: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
