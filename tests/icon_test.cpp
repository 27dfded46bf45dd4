// The desktop icon, drawn at build time at each size: a window onto the repeated sample
// tile, every tile pixel a square of whole icon pixels, in the editor's start palette.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/png_reader.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunMakeIcon(const std::string& arguments) {
    const int status =
        std::system(("'" MAKE_ICON_BINARY "' " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Icon, EverySizeIsTheRepeatedTileInWholePixelSquares) {
    const fs::path dir =
        fs::temp_directory_path() / ("tesselcraft-icon-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::vector<uint8_t> tile = ReadBytes(SAMPLE_TILE);
    ASSERT_EQ(tile.size(), 404u);
    struct Case {
        int size, pixelSide;
    };
    for (const Case c :
         {Case{16, 1}, Case{22, 1}, Case{48, 1}, Case{64, 1}, Case{128, 2}, Case{256, 4}}) {
        const fs::path png = dir / ("icon-" + std::to_string(c.size) + ".png");
        ASSERT_EQ(RunMakeIcon(std::string(SAMPLE_TILE) + " " + std::to_string(c.size) + " '" +
                              png.string() + "'"),
                  0);
        PngImage image;
        std::string error;
        ASSERT_TRUE(DecodePng(ReadBytes(png), image, error)) << error;
        EXPECT_TRUE(image.indexed);
        ASSERT_EQ(image.width, c.size);
        ASSERT_EQ(image.height, c.size);
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                const int tileX = x / c.pixelSide % 20, tileY = y / c.pixelSide % 20;
                ASSERT_EQ(image.pixels[size_t(y * c.size + x)],
                          tile[size_t(4 + 20 * tileY + tileX)])
                    << c.size << ": " << x << ", " << y;
            }
    }
    fs::remove_all(dir);
}

TEST(Icon, AnythingButAPictureFileAndASizeIsRefused) {
    EXPECT_EQ(RunMakeIcon(std::string(SAMPLE_TILE) + " 0 /dev/null"), 2);
    EXPECT_EQ(RunMakeIcon("/dev/null 16 /dev/null"), 2);
    EXPECT_EQ(RunMakeIcon(SAMPLE_TILE), 2);
}
