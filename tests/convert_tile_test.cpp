#include <gtest/gtest.h>

#include <random>

#include "convert/tile_png.h"
#include "convert_test_files.h"
#include "image/indexed_png.h"
#include "platform/ports.h"
#include "repeat_formulas.h"

namespace {

TilePixels CountingTile() {
    TilePixels pixels{};
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i);
    return pixels;
}

TilePixels RandomTile(unsigned seed) {
    std::mt19937 random(seed);
    TilePixels pixels{};
    for (uint8_t& p : pixels)
        p = uint8_t(random());
    return pixels;
}

uint8_t LayoutPixel(const TilePixels& t, RepeatLayout layout, int X, int Y) {
    const FormulaPixel source = LayoutFormula(layout, X, Y);
    return t[size_t(20 * source.y + source.x)];
}

} // namespace

TEST(PictureFile, ReadsAsTheEditorLoadsIt) {
    const std::vector<uint8_t> whole = PatternPicture(1);
    std::vector<uint8_t> longer = whole;
    longer.resize(1000, 0xEE);
    const std::vector<uint8_t> shortOne(whole.begin(), whole.begin() + 100);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t pixelsFromFile;
    };
    const Case cases[] = {
        {"404 bytes", whole, 400},
        {"longer: the first 404 bytes", longer, 400},
        {"shorter: missing bytes are 0", shortOne, 96},
        {"header only", {20, 0, 20, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TilePixels pixels{};
        pixels.fill(0x55);
        std::string error;
        ASSERT_TRUE(DecodePictureFile(c.bytes, pixels, error)) << error;
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(pixels[i], i < c.pixelsFromFile ? whole[4 + i] : 0) << "pixel " << i;
    }
}

TEST(PictureFile, RefusesAHeaderThatIsNotTwentyByTwenty) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {{}, "not a picture file: 0 bytes, too short for its 4-byte header"},
        {{20, 0, 20}, "not a picture file: 3 bytes, too short for its 4-byte header"},
        {{32, 0, 32, 0}, "not a picture file: its header gives 32x32, a tile is 20x20"},
        {{20, 1, 20, 0}, "not a picture file: its header gives 276x20, a tile is 20x20"},
        {{20, 0, 0, 0}, "not a picture file: its header gives 20x0, a tile is 20x20"},
    };
    for (const Case& c : cases) {
        TilePixels pixels{};
        std::string error;
        EXPECT_FALSE(DecodePictureFile(c.bytes, pixels, error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(PictureFile, EncodesTheHeaderThenThePixelsRowByRow) {
    const std::vector<uint8_t> bytes = EncodePictureFile(CountingTile());
    ASSERT_EQ(bytes.size(), 404u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<uint8_t>{0x14, 0, 0x14, 0}));
    EXPECT_EQ(bytes[4 + 20 * 1 + 0], 20); // pixel (0, 1)
    EXPECT_EQ(bytes[403], uint8_t(399));  // pixel (19, 19)
}

TEST(TileLayout, MagnifiesWithoutSmoothingAndRepeatsSideBySide) {
    const TilePixels tile = CountingTile();
    const TileLayout layout{3, 4, 2};
    ASSERT_EQ(LayoutWidth(layout), 240);
    ASSERT_EQ(LayoutHeight(layout), 120);
    const std::vector<uint8_t> image = LayOutTile(tile, layout);
    ASSERT_EQ(image.size(), 240u * 120u);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(image[size_t(y * 240 + x)], tile[size_t(y / 3 % 20 * 20 + x / 3 % 20)])
                << "at " << x << "," << y;
}

TEST(TileLayout, EveryRepeatLayoutIsItsFormulaPixelByPixel) {
    const TilePixels tiles[] = {CountingTile(), RandomTile(1), RandomTile(2)};
    const TileLayout sizes[] = {{1, 1, 1}, {1, 3, 3}, {2, 3, 2}, {3, 2, 5}, {1, 7, 4}, {4, 4, 4}};
    for (const TilePixels& tile : tiles)
        for (TileLayout layout : sizes)
            for (const RepeatLayout repeat : everyRepeatLayout) {
                layout.repeat = repeat;
                SCOPED_TRACE(testing::Message()
                             << RepeatLayoutName(repeat) << " scale " << layout.scale << " "
                             << layout.columns << "x" << layout.rows << " tile " << int(tile[1]));
                const int width = LayoutWidth(layout), height = LayoutHeight(layout);
                ASSERT_EQ(width, 20 * layout.scale * layout.columns);
                ASSERT_EQ(height, 20 * layout.scale * layout.rows);
                const std::vector<uint8_t> image = LayOutTile(tile, layout);
                ASSERT_EQ(image.size(), size_t(width) * size_t(height));
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        ASSERT_EQ(image[size_t(y * width + x)],
                                  LayoutPixel(tile, repeat, x / layout.scale, y / layout.scale))
                            << "at " << x << "," << y;
            }
}

// Where the copies next to the first one begin, each way, in each layout.
TEST(TileLayout, NeighbouringCopiesStartWhereTheLayoutPutsThem) {
    const struct {
        RepeatLayout layout;
        int X, Y, x, y; // image pixel (X, Y) is tile pixel (x, y)
    } cases[] = {
        {RepeatLayout::Grid, 20, 0, 0, 0},      {RepeatLayout::Grid, 0, 20, 0, 0},
        {RepeatLayout::Brick, 0, 20, 10, 0},    {RepeatLayout::Brick, 10, 20, 0, 0},
        {RepeatLayout::Brick, 0, 40, 0, 0},     {RepeatLayout::Brick, 20, 0, 0, 0},
        {RepeatLayout::HalfDrop, 20, 0, 0, 10}, {RepeatLayout::HalfDrop, 20, 10, 0, 0},
        {RepeatLayout::HalfDrop, 40, 0, 0, 0},  {RepeatLayout::HalfDrop, 0, 20, 0, 0},
        {RepeatLayout::Mirror, 19, 0, 19, 0},   {RepeatLayout::Mirror, 20, 0, 19, 0},
        {RepeatLayout::Mirror, 39, 0, 0, 0},    {RepeatLayout::Mirror, 40, 0, 0, 0},
        {RepeatLayout::Mirror, 20, 20, 19, 19}, {RepeatLayout::Mirror, 45, 27, 5, 12},
    };
    for (const auto& c : cases) {
        const TilePixel source = LayoutSource(c.layout, c.X, c.Y);
        EXPECT_EQ(source.x, c.x) << RepeatLayoutName(c.layout) << " " << c.X << "," << c.Y;
        EXPECT_EQ(source.y, c.y) << RepeatLayoutName(c.layout) << " " << c.X << "," << c.Y;
    }
}

TEST(TileLayout, EveryLayoutHasItsNameAndNoOtherNameIsOne) {
    for (const RepeatLayout layout : everyRepeatLayout) {
        RepeatLayout found = RepeatLayout::Grid;
        EXPECT_TRUE(RepeatLayoutFromName(RepeatLayoutName(layout), found));
        EXPECT_EQ(found, layout);
    }
    EXPECT_EQ(RepeatLayoutName(RepeatLayout::HalfDrop), "half-drop");
    for (const char* name : {"", "Grid", "halfdrop", "half_drop", "bricks", "mirror "}) {
        RepeatLayout found = RepeatLayout::Mirror;
        EXPECT_FALSE(RepeatLayoutFromName(name, found)) << name;
        EXPECT_EQ(found, RepeatLayout::Mirror);
    }
}

TEST(TileLayout, PlainLayoutIsTheTileItself) {
    const TilePixels tile = CountingTile();
    const std::vector<uint8_t> image = LayOutTile(tile, TileLayout{});
    EXPECT_EQ(image, std::vector<uint8_t>(tile.begin(), tile.end()));
}

TEST(NearestColour, TakesTheClosestEntryAndTheLowerIndexOnATie) {
    Rgb8Palette palette{};
    palette.fill(0);
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        palette[size_t(3 * i)] = r;
        palette[size_t(3 * i + 1)] = g;
        palette[size_t(3 * i + 2)] = b;
    };
    for (int i = 0; i < 256; ++i)
        set(i, 255, 255, 255); // every entry white but those set below
    set(5, 100, 0, 0);
    set(9, 100, 0, 0); // same as 5
    set(7, 0, 100, 0);
    set(200, 0, 0, 120);
    set(201, 0, 0, 80); // as near to (0, 0, 100) as 200
    EXPECT_EQ(NearestPaletteIndex(100, 0, 0, palette), 5);
    EXPECT_EQ(NearestPaletteIndex(90, 10, 0, palette), 5);
    EXPECT_EQ(NearestPaletteIndex(10, 90, 5, palette), 7);
    EXPECT_EQ(NearestPaletteIndex(0, 0, 100, palette), 200);
    EXPECT_EQ(NearestPaletteIndex(250, 250, 250, palette), 0);
}

TEST(NearestColour, FindsEveryEntryOfTheDefaultPaletteAtItsFirstIndex) {
    const Rgb8Palette wide = WidenPalette(DefaultPalette());
    for (int i = 0; i < 256; ++i) {
        const int found = NearestPaletteIndex(wide[size_t(3 * i)], wide[size_t(3 * i + 1)],
                                              wide[size_t(3 * i + 2)], wide);
        // Duplicates (black at 0, 16 and 248-255; white at 15 and 31) resolve to the first.
        EXPECT_LE(found, i);
        EXPECT_EQ(std::vector<uint8_t>(wide.begin() + 3 * found, wide.begin() + 3 * found + 3),
                  std::vector<uint8_t>(wide.begin() + 3 * i, wide.begin() + 3 * i + 3));
    }
}

TEST(TileFromPng, KeepsIndicesOfAPaletteImageAndMatchesColoursOfAnyOther) {
    const Rgb8Palette wide = WidenPalette(DistinctPalette());
    const TilePixels tile = CountingTile(); // indices 0-399, as bytes
    PngImage indexed{20, 20, true, std::vector<uint8_t>(tile.begin(), tile.end()), {}};
    PngImage rgb{20, 20, false, {}, {}};
    for (uint8_t index : tile)
        rgb.pixels.insert(rgb.pixels.end(), wide.begin() + 3 * index, wide.begin() + 3 * index + 3);
    for (const PngImage& image : {indexed, rgb}) {
        TilePixels pixels{};
        std::string error;
        ASSERT_TRUE(TileFromPng(image, wide, pixels, error)) << error;
        EXPECT_EQ(pixels, tile);
    }
}

TEST(TileFromPng, RefusesAnyOtherSizeSayingWhatItFound) {
    for (auto [width, height] : {std::pair{21, 20}, {20, 19}, {40, 40}, {1, 1}}) {
        PngImage image{width, height, true, std::vector<uint8_t>(size_t(width * height)), {}};
        TilePixels pixels{};
        std::string error;
        EXPECT_FALSE(TileFromPng(image, Rgb8Palette{}, pixels, error));
        EXPECT_EQ(error, "the image is " + std::to_string(width) + "x" + std::to_string(height) +
                             ", a tile is 20x20");
    }
}
