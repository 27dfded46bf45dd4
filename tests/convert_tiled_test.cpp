// Sheets and their tilesets as Tiled itself reads them: a map over the written .tsx,
// rendered by Tiled's tmxrasterizer, shows each tile's own pixels, pixel for pixel.
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/palette_formats.h"
#include "convert_test_files.h"
#include "image/png_reader.h"

namespace {

struct TiledCase {
    const char* name;
    int scale, margin, spacing, extrude, columns, tiles;
    const char* image; // the sheet's file name in images/
};

void PrintTo(const TiledCase& tiledCase, std::ostream* out) {
    *out << tiledCase.name;
}

const TiledCase tiledCases[] = {
    {"plain", 1, 0, 0, 0, 0, 4, "sheet.png"},
    {"scaled_with_a_cell_left_over", 2, 0, 0, 0, 3, 5, "sheet.png"},
    {"margin_and_spacing", 1, 3, 2, 0, 2, 4, "sheet.png"},
    {"extruded", 1, 0, 0, 2, 0, 6, "sheet.png"},
    {"scaled_extruded_with_margin_and_spacing", 3, 1, 4, 3, 2, 5, "sheet.png"},
    {"one_row", 2, 2, 1, 1, 7, 7, "sheet.png"},
    // A name the tileset holds as character references and UTF-8.
    {"sheet_named_with_a_line_end_a_tab_and_accents", 1, 0, 0, 0, 0, 3,
     "for\xC3\xAAt\nd'\xC3\xA9t\xC3\xA9\tsheet.png"},
};

// The map shows each tile twice: the first row in reverse order, the second in order
// from the second tile on, so that no tile can stand in the place it has on the sheet by
// chance alone.
int MapTile(int x, int y, int tiles) {
    return y == 0 ? tiles - 1 - x : (x + 1) % tiles;
}

std::string MapFile(int tiles, int tileSize) {
    std::string csv;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < tiles; ++x)
            csv +=
                std::to_string(MapTile(x, y, tiles) + 1) + (y == 1 && x == tiles - 1 ? "\n" : ",");
    const std::string w = std::to_string(tiles), t = std::to_string(tileSize);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
           w + "\" height=\"2\" tilewidth=\"" + t + "\" tileheight=\"" + t +
           "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
           " <tileset firstgid=\"1\" source=\"../tilesets/tiles.tsx\"/>\n"
           " <layer id=\"1\" name=\"tiles\" width=\"" +
           w + "\" height=\"2\">\n  <data encoding=\"csv\">\n" + csv +
           "  </data>\n </layer>\n</map>\n";
}

class TiledRendersTheTileset : public testing::TestWithParam<TiledCase> {};

} // namespace

TEST_P(TiledRendersTheTileset, PixelForPixel) {
    if (!HaveProgram("tmxrasterizer"))
        GTEST_SKIP() << "tmxrasterizer is not installed (Debian: tiled); Tiled check skipped";
    const TiledCase& c = GetParam();
    const std::string folder = MakeScratchFolder();
    for (const char* sub : {"images", "tilesets", "maps"})
        std::filesystem::create_directories(folder + "/" + sub);
    const Palette6 palette = DistinctPalette();
    WriteBytes(folder + "/p.pal", std::vector<uint8_t>(palette.begin(), palette.end()));
    std::vector<std::string> args{"sheet", std::string("images/") + c.image};
    for (int i = 0; i < c.tiles; ++i) {
        const std::string name = "t" + std::to_string(i) + ".tile";
        WriteBytes(folder + "/" + name, PatternPicture(i));
        args.push_back(name);
    }
    for (const auto& [option, value] : {std::pair{"--scale", c.scale},
                                        {"--margin", c.margin},
                                        {"--spacing", c.spacing},
                                        {"--extrude", c.extrude}})
        args.insert(args.end(), {option, std::to_string(value)});
    if (c.columns)
        args.insert(args.end(), {"--columns", std::to_string(c.columns)});
    args.insert(args.end(), {"--palette", "p.pal", "--tsx", "tilesets/tiles.tsx"});
    const ToolRun made = RunTool(folder, args);
    ASSERT_EQ(made.status, 0) << made.err;

    const int tileSize = 20 * c.scale;
    WriteText(folder + "/maps/map.tmx", MapFile(c.tiles, tileSize));
    std::string log;
    ASSERT_TRUE(RunTiled(
        folder, {"tmxrasterizer", folder + "/maps/map.tmx", folder + "/rendered.png"}, log))
        << log;

    PngImage image;
    std::string error;
    ASSERT_TRUE(DecodePng(ReadBytes(folder + "/rendered.png"), image, error)) << error;
    ASSERT_FALSE(image.indexed);
    ASSERT_EQ(image.width, c.tiles * tileSize);
    ASSERT_EQ(image.height, 2 * tileSize);
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int tile = MapTile(x / tileSize, y / tileSize, c.tiles);
            const std::vector<uint8_t> picture = PatternPicture(tile);
            const int index =
                picture[size_t(4 + 20 * (y % tileSize / c.scale) + x % tileSize / c.scale)];
            const size_t at = 3 * (size_t(y) * size_t(image.width) + size_t(x));
            for (int k = 0; k < 3; ++k)
                if (image.pixels[at + size_t(k)] !=
                        WidenComponent(palette[size_t(3 * index + k)]) &&
                    ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " of map tile " << tile
                                  << ", component " << k;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sheets, TiledRendersTheTileset, testing::ValuesIn(tiledCases),
                         [](const testing::TestParamInfo<TiledCase>& info) {
                             return std::string(info.param.name);
                         });
