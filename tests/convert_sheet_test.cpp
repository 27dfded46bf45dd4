// Tile sheets: the layout arithmetic, the sheet's pixels, and sheet and split run as the
// real tool, their refusals included.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>

#include "convert/sheet_layout.h"
#include "convert/tile_png.h"
#include "convert/tile_sheet.h"
#include "convert/tileset_file.h"
#include "convert_test_files.h"
#include "image/png_reader.h"
#include "platform/ports.h"

namespace {

// One layout that both parameterised suites run: SheetPixels on the layout functions directly,
// SheetRoundTrip through the tool. The spacing values stand in the order scale, margin, spacing,
// extrude.
struct SheetCase {
    const char* name;
    SheetSpacing spacing;
    int tiles;
    int columns; // 0: the default
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures; without it
// the struct would be shown as raw bytes.
void PrintTo(const SheetCase& sheetCase, std::ostream* out) {
    *out << sheetCase.name;
}

// Tile i holds the pixels of PatternPicture(i), the same picture the round trip expects back from
// split. The first 4 bytes of the picture file are its header and are skipped.
std::vector<TilePixels> PatternTiles(int count) {
    std::vector<TilePixels> tiles(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> file = PatternPicture(i);
        std::copy(file.begin() + 4, file.end(), tiles[size_t(i)].begin());
    }
    return tiles;
}

// What sheet pixel (x, y) shows, worked out backwards from the pixel: which cell it is
// in, whether it is margin or spacing, and which tile pixel its extrusion repeats.
int ExpectedSheetPixel(const std::vector<TilePixels>& tiles, const SheetLayout& layout, int x,
                       int y) {
    // This must stay independent of LayOutSheet: it goes from pixel to tile, so a mistake in
    // placing tiles is not repeated here.
    const SheetSpacing& s = layout.spacing;
    // own is the side of a scaled tile, cell the same with extrusion on both sides. Scale 2 and
    // extrude 4 give 40 and 48.
    const int own = 20 * s.scale;
    const int cell = own + 2 * s.extrude;
    // Splits one coordinate into a cell number and a position in that cell, and returns false for
    // the leading margin and for spacing. With margin 3, cell 48 and spacing 1, x = 60 becomes 57,
    // which is cell 1, position 8; x = 51 becomes 48, which is the spacing after cell 0.
    auto place = [&](int v, int& index, int& within) {
        v -= s.margin;
        // This has to come before the division, which rounds towards zero: -3 / 49 is 0, so the
        // margin would pass for part of cell 0.
        if (v < 0)
            return false;
        index = v / (cell + s.spacing);
        within = v % (cell + s.spacing);
        return within < cell;
    };
    int column = 0, row = 0, cx = 0, cy = 0;
    // The far margin can look like one more cell, so the column and row limits are needed too. In
    // a 152-pixel sheet of 3 columns with margin 3 and pitch 49, x = 150 gives column 3, position
    // 0.
    if (!place(x, column, cx) || !place(y, row, cy) || column >= layout.columns ||
        row >= layout.rows)
        return 0;
    const size_t index = size_t(row * layout.columns + column);
    // Cells after the last tile stay index 0: 7 tiles in a 3x3 sheet leave cells 7 and 8 empty.
    if (index >= tiles.size())
        return 0;
    // Clamping to the tile makes the extruded border repeat the nearest edge pixel, and dividing
    // by the scale undoes the enlargement. With extrude 4 and scale 2, cx = 0 clamps to 0 and
    // gives tile pixel 0, while cx = 47 becomes 43, clamps to 39 and gives tile pixel 19.
    const int tx = std::min(std::max(cx - s.extrude, 0), own - 1) / s.scale;
    const int ty = std::min(std::max(cy - s.extrude, 0), own - 1) / s.scale;
    return tiles[index][size_t(ty * 20 + tx)];
}

// The names become part of the test names, so they must be unique and keep to letters, digits and
// underscores. Two rows matter for empty cells: 7 tiles in 3 columns, and 2 tiles in 5.
const SheetCase sheetCases[] = {
    {"one_tile", {1, 0, 0, 0}, 1, 0},
    {"square_of_four", {1, 0, 0, 0}, 4, 0},
    {"scaled_with_margin_and_spacing", {3, 2, 5, 0}, 5, 0},
    {"extruded", {1, 0, 0, 2}, 6, 3},
    {"everything_and_cells_left_over", {2, 3, 1, 4}, 7, 3},
    {"one_column", {1, 1, 1, 1}, 3, 1},
    {"wider_than_the_tiles", {1, 0, 2, 1}, 2, 5},
};

std::string CaseName(const testing::TestParamInfo<SheetCase>& info) {
    return info.param.name;
}

// The two fixtures add nothing of their own; they exist so that one table can be instantiated for
// two separate suites.
class SheetPixels : public testing::TestWithParam<SheetCase> {};
class SheetRoundTrip : public testing::TestWithParam<SheetCase> {};

// Builds the sheet command line for a case, with out and the tile names relative to the folder the
// tool runs in.
std::vector<std::string> SheetArgs(const SheetCase& c, const std::string& out,
                                   const std::vector<std::string>& tiles) {
    std::vector<std::string> args{"sheet", out};
    args.insert(args.end(), tiles.begin(), tiles.end());
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // braced entries after it follow that type. Zero values are passed as well, since 0 is valid
    // for all but the scale.
    for (const auto& [option, value] : {std::pair{"--scale", c.spacing.scale},
                                        {"--margin", c.spacing.margin},
                                        {"--spacing", c.spacing.spacing},
                                        {"--extrude", c.spacing.extrude}})
        args.insert(args.end(), {option, std::to_string(value)});
    // The tool refuses --columns 0, so the default can only be asked for by leaving the option
    // out.
    if (c.columns)
        args.insert(args.end(), {"--columns", std::to_string(c.columns)});
    return args;
}

} // namespace

TEST(SheetLayout, MeasuresCellsMarginsSpacingAndExtrusion) {
    // 7 tiles in 3 columns: 3 rows; cells of 2*20 + 2*4 = 48, pitch 49, margin 3.
    const SheetLayout layout = LayoutInColumns({2, 3, 1, 4}, 7, 3);
    EXPECT_EQ(layout.rows, 3);
    EXPECT_EQ(SheetWidth(layout), 3 + 48 + 1 + 48 + 1 + 48 + 3);
    EXPECT_EQ(SheetHeight(layout), SheetWidth(layout));
    // A tile's position is that of its own pixels, inside the extrusion: margin 3 plus extrude 4
    // is 7. Tile 4 lies in column 1, row 1, one pitch of 49 further on both axes; tile 6 starts
    // the third row.
    EXPECT_EQ(TileLeft(layout, 0), 7);
    EXPECT_EQ(TileTop(layout, 0), 7);
    EXPECT_EQ(TileLeft(layout, 4), 7 + 49);
    EXPECT_EQ(TileTop(layout, 4), 7 + 49);
    EXPECT_EQ(TileLeft(layout, 6), 7);
    EXPECT_EQ(TileTop(layout, 6), 7 + 2 * 49);
    // The map editor's figures reach each tile's own pixels.
    EXPECT_EQ(TilesetMargin(layout.spacing), 7);
    // Extrusion counts on both sides of the gap: 1 + 2*4 = 9.
    EXPECT_EQ(TilesetSpacing(layout.spacing), 9);
    EXPECT_EQ(TileLeft(layout, 1) - TileLeft(layout, 0) - 40, TilesetSpacing(layout.spacing));
}

TEST(SheetLayout, DefaultColumnsMakeTheSheetClosestToSquareAndWidestOnATie) {
    struct Case {
        int tiles;
        SheetSpacing spacing;
        int columns;
    };
    // 5 tiles are a tie, 60x40 in 3 columns against 40x60 in 2, so the wider one wins; 10 and 30
    // tiles are ties of the same kind. The last two rows show that a large margin or spacing still
    // leads to the same rule.
    const Case cases[] = {
        {1, {}, 1},
        {2, {}, 2},
        {3, {}, 2},
        {4, {}, 2},
        {5, {}, 3},
        {7, {}, 3},
        {10, {}, 4},
        {30, {}, 6},
        {1000, {}, 32},
        {2, {1, 100, 0, 0}, 2},
        {3, {1, 0, 40, 0}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClosestToSquareColumns(c.spacing, c.tiles), c.columns)
            << c.tiles << " tiles, spacing " << c.spacing.spacing;
}

// A span fits when it equals two margins, n cells and n - 1 spacings. No fit is reported as 0
// cells, with the nearest fitting spans on either side.
TEST(SheetLayout, FitsSpansOfWholeCellsOrNamesTheNearest) {
    struct Case {
        SheetSpacing spacing;
        int64_t span;
        int cells;
        int64_t below, above;
    };
    // With margin 1 and spacing 2, n cells span 22n pixels, so 130 lies between 110 for 5 cells
    // and 132 for 6. A below of 0 means that no smaller span fits, as for 10 pixels when a single
    // cell needs 20.
    const Case cases[] = {
        {{1, 0, 0, 0}, 20, 1, 0, 0},      {{1, 0, 0, 0}, 400, 20, 0, 0},
        {{1, 0, 0, 0}, 30, 0, 20, 40},    {{1, 0, 0, 0}, 10, 0, 0, 20},
        {{1, 1, 2, 0}, 130, 0, 110, 132}, {{1, 1, 2, 0}, 132, 6, 0, 0},
        {{2, 3, 4, 0}, 46, 1, 0, 0},      {{2, 3, 4, 0}, 47, 0, 46, 90},
        {{1, 3, 4, 0}, 26, 1, 0, 0},      {{1, 0, 5, 0}, 0, 0, 0, 20},
    };
    for (const Case& c : cases) {
        const SpanFit fit = FitSpan(c.spacing, c.span);
        EXPECT_EQ(fit.cells, c.cells) << c.span;
        // below and above are compared only when nothing fits; the zeros in the fitting rows are
        // placeholders.
        if (c.cells == 0) {
            EXPECT_EQ(fit.below, c.below) << c.span;
            EXPECT_EQ(fit.above, c.above) << c.span;
        }
    }
}

TEST_P(SheetPixels, EveryPixelIsItsTileMarginSpacingOrExtrusion) {
    const SheetCase& c = GetParam();
    const std::vector<TilePixels> tiles = PatternTiles(c.tiles);
    // A column count of 0 is replaced here by the default before the layout is made.
    const SheetLayout layout = LayoutInColumns(
        c.spacing, c.tiles, c.columns ? c.columns : ClosestToSquareColumns(c.spacing, c.tiles));
    const std::vector<uint8_t> sheet = LayOutSheet(tiles, layout);
    const int width = int(SheetWidth(layout)), height = int(SheetHeight(layout));
    // The size is asserted first because the loops below index the sheet by the same width and
    // height.
    ASSERT_EQ(sheet.size(), size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(sheet[size_t(y * width + x)], ExpectedSheetPixel(tiles, layout, x, y))
                << "pixel " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Layouts, SheetPixels, testing::ValuesIn(sheetCases), CaseName);

// split after sheet gives every tile back byte for byte, and the sheet's palette; an RGB
// copy of the sheet gives them too, through the nearest colours.
TEST_P(SheetRoundTrip, SplitGivesBackEveryTile) {
    const SheetCase& c = GetParam();
    const std::string folder = MakeScratchFolder();
    const std::vector<std::string> tiles = WriteTiles(folder, c.tiles);
    // The RGB copy finds its way back through colours alone, so each index in use needs a colour
    // of its own in this palette; a shared colour could come back as another index.
    WriteBytes(folder + "/p.pal", RawBytes(DistinctPalette()));
    std::vector<std::string> args = SheetArgs(c, "sheet.png", tiles);
    args.insert(args.end(), {"--palette", "p.pal"});
    const ToolRun made = RunTool(folder, args);
    ASSERT_EQ(made.status, 0) << made.err;

    const PngImage sheet = ReadPngFile(folder + "/sheet.png");
    // Each index is looked up in the palette and its three components are widened, which gives the
    // same picture without any indices.
    std::vector<uint8_t> rgb;
    for (uint8_t index : sheet.pixels)
        for (int k = 0; k < 3; ++k)
            rgb.push_back(WidenComponent(DistinctPalette()[size_t(index) * 3 + size_t(k)]));
    WriteBytes(folder + "/rgb.png",
               EncodeTestPng(sheet.width, sheet.height, PNG_COLOR_TYPE_RGB, 8, rgb));

    // split has no --extrude, so the extruded border is counted as margin and spacing, and only
    // the tiles' own pixels are cut. Margin 3, spacing 1 and extrude 4 become 7 and 9; at scale 2
    // with 3 columns, 2*7 + 3*40 + 2*9 is still the sheet's 152 pixels.
    const std::string margin = std::to_string(c.spacing.margin + c.spacing.extrude);
    const std::string spacing = std::to_string(c.spacing.spacing + 2 * c.spacing.extrude);
    const std::string scale = std::to_string(c.spacing.scale);
    for (const std::string input : {"sheet.png", "rgb.png"}) {
        SCOPED_TRACE(input);
        // Each input gets its own folder and palette file, because the second run would otherwise
        // be refused for files that exist already.
        const std::string out = "cut-" + input;
        const ToolRun cut = RunTool(folder, {"split", input, out, "--margin", margin, "--spacing",
                                             spacing, "--scale", scale, "--palette", "p.pal",
                                             "--palette-out", out + ".pal"});
        ASSERT_EQ(cut.status, 0) << cut.err;
        EXPECT_EQ(cut.err, "");
        // The tool chose the columns itself when the case gives 0, so the same default is worked
        // out here to know how many cells to expect.
        const SheetLayout layout = LayoutInColumns(
            c.spacing, c.tiles, c.columns ? c.columns : ClosestToSquareColumns(c.spacing, c.tiles));
        const std::vector<std::string> names = FolderEntries(folder + "/" + out);
        // split writes a file for every cell, including those past the last tile.
        ASSERT_EQ(names.size(), size_t(layout.columns * layout.rows));
        for (size_t i = 0; i < names.size(); ++i) {
            // The padding written here covers numbers below 100, which is enough for the sheets in
            // the table. Comparing by position also relies on FolderEntries listing the names in
            // order.
            EXPECT_EQ(names[i],
                      "tile-" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + ".tile");
            // Cells that sheet left empty come back as tiles full of index 0.
            const std::vector<uint8_t> wanted =
                int(i) < c.tiles ? PatternPicture(int(i)) : EncodePictureFile(TilePixels{});
            EXPECT_EQ(ReadBytes(folder + "/" + out + "/" + names[i]), wanted) << names[i];
        }
        EXPECT_EQ(ReadBytes(folder + "/" + out + ".pal"), RawBytes(DistinctPalette()));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SheetRoundTrip, testing::ValuesIn(sheetCases), CaseName);

// Covers the printed report, the tileset text and the image together. The options are given both
// as --scale=2 and as separate words, and the file name has a space and an ampersand, which must
// be printed as they are but escaped in the XML.
TEST(SheetTool, PrintsTheFiguresAndWritesTheTilesetWithTheImageFromItsFolder) {
    const std::string folder = MakeScratchFolder();
    std::filesystem::create_directories(folder + "/art/images");
    std::filesystem::create_directories(folder + "/maps/tilesets");
    const std::vector<std::string> tiles = WriteTiles(folder, 5);
    const ToolRun run =
        RunTool(folder, {"sheet", "art/images/forest & sea.png", "t0.tile", "t1.tile", "t2.tile",
                         "t3.tile", "t4.tile", "--scale=2", "--margin", "1", "--spacing", "2",
                         "--extrude", "3", "--tsx", "maps/tilesets/forest.tsx"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Five tiles tie between 3 columns and 2, and the wider sheet is taken: 2*1 + 3*46 + 2*2 = 144
    // by 2*1 + 2*46 + 2 = 96. The reported margin and spacing include the extrusion: 1 + 3 = 4 and
    // 2 + 2*3 = 8.
    EXPECT_EQ(run.err, "");
    // 3 columns and 2 rows of cells of 40 + 6, 2 apart, 1 around.
    EXPECT_EQ(run.out, "art/images/forest & sea.png: 144x96 pixels\n"
                       "tiles 5, columns 3, rows 2\n"
                       "tile size 40x40, margin 4, spacing 8\n");
    // tilecount is the 5 real tiles, not the 6 cells, and the image path climbs two folders
    // because it starts from the tileset's folder, not from where the tool runs.
    const std::vector<uint8_t> tsx = ReadBytes(folder + "/maps/tilesets/forest.tsx");
    EXPECT_EQ(std::string(tsx.begin(), tsx.end()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<tileset version=\"1.8\" name=\"forest\" tilewidth=\"40\" tileheight=\"40\" "
              "spacing=\"8\" margin=\"4\" tilecount=\"5\" columns=\"3\">\n"
              " <image source=\"../../art/images/forest &amp; sea.png\" width=\"144\" "
              "height=\"96\"/>\n"
              "</tileset>\n");
    const PngImage sheet = ReadPngFile(folder + "/art/images/forest & sea.png");
    EXPECT_TRUE(sheet.indexed);
    EXPECT_EQ(sheet.width, 144);
    EXPECT_EQ(sheet.height, 96);
}

// Only the folders are created, so the path has to be worked out while neither the image nor the
// tileset exists.
TEST(TilesetFile, GivesTheImageRelativeToTheTilesetsFolder) {
    const std::string folder = MakeScratchFolder();
    std::filesystem::create_directories(folder + "/a/b");
    std::filesystem::create_directories(folder + "/c");
    // Comparing the paths as text would give ../../link/s.png for the last case; the link has to
    // be resolved to see that both files share a folder.
    std::filesystem::create_directory_symlink(folder + "/a/b", folder + "/link");
    struct Case {
        std::string image, tileset, wanted;
    };
    const Case cases[] = {
        {folder + "/s.png", folder + "/s.tsx", "s.png"},
        {folder + "/a/b/s.png", folder + "/s.tsx", "a/b/s.png"},
        {folder + "/s.png", folder + "/a/b/s.tsx", "../../s.png"},
        {folder + "/a/b/s.png", folder + "/c/s.tsx", "../a/b/s.png"},
        {folder + "/a/./b/../b/s.png", folder + "/c//s.tsx", "../a/b/s.png"},
        // Through a link to a/b: the same folder as a/b.
        {folder + "/link/s.png", folder + "/a/b/s.tsx", "s.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImagePathFromTileset(c.image, c.tileset), c.wanted) << c.image;
}

TEST(SplitTool, NamesTilesWithMoreDigitsPastAThousandAndMakesTheFolder) {
    const std::string folder = MakeScratchFolder();
    // 40x25 is exactly 1000 tiles, numbered 000 to 999 with three digits; 7x143 is 1001, and the
    // one extra tile gives every name a fourth digit.
    for (const auto& [columns, rows, last] :
         {std::tuple{40, 25, "tile-999.tile"}, {7, 143, "tile-1000.tile"}}) {
        std::vector<uint8_t> pixels(size_t(columns * 20) * size_t(rows * 20));
        // i / 20 % columns is the cell's column, as a pixel row is a whole number of cells wide,
        // and i / (columns * 20) / 20 is its row. Row times columns plus column is the tile
        // number, taken modulo 251 to fit in a byte.
        for (size_t i = 0; i < pixels.size(); ++i) // each cell its own index
            pixels[i] = uint8_t(
                (i / 20 % size_t(columns) + i / size_t(columns * 20) / 20 * size_t(columns)) % 251);
        // The palette has 256 equal entries, so all indices up to 250 are valid, and the tile
        // numbers survive only if split copies indices instead of matching colours.
        WriteBytes(folder + "/big.png",
                   EncodeTestPng(columns * 20, rows * 20, PNG_COLOR_TYPE_PALETTE, 8, pixels,
                                 std::vector<uint8_t>(768, 0)));
        // Neither deep nor deep/er exists on the first pass, so split has to create the parent
        // folders too.
        const std::string out = "deep/er/" + std::to_string(columns);
        const ToolRun run = RunTool(folder, {"split", "big.png", out});
        ASSERT_EQ(run.status, 0) << run.err;
        const size_t count = size_t(columns * rows);
        EXPECT_EQ(run.out, out + ": " + std::to_string(count) + " tiles, " +
                               (count > 1000 ? "tile-0000.tile" : "tile-000.tile") + " to " + last +
                               "\n");
        const std::vector<std::string> names = FolderEntries(folder + "/" + out);
        ASSERT_EQ(names.size(), count);
        // Equal digit counts make the order of the names the order of the numbers, so the last
        // name is the last tile.
        EXPECT_EQ(names.back(), last);
        const std::vector<uint8_t> tile = ReadBytes(folder + "/" + out + "/" + names[count - 1]);
        // Skips the 4-byte header and reads the last of the 400 pixels: 246 for tile 999 and 247
        // for tile 1000.
        EXPECT_EQ(tile[4 + 399], (count - 1) % 251);
    }
}

TEST(SplitTool, ReplacesFilesOnlyWithForce) {
    const std::string folder = MakeScratchFolder();
    WriteTiles(folder, 2);
    ASSERT_EQ(RunTool(folder, {"sheet", "s.png", "t0.tile", "t1.tile"}).status, 0);
    std::filesystem::create_directories(folder + "/out");
    // Two of the three outputs exist beforehand, the second tile and the palette, while
    // tile-000.tile is free.
    WriteText(folder + "/out/tile-001.tile", "older");
    WriteText(folder + "/p.pal", "older");
    const ToolRun refused = RunTool(folder, {"split", "s.png", "out", "--palette-out", "p.pal"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "tesselcraft-convert: out/tile-001.tile: is there already; give "
                           "--force to replace it\n");
    // tile-000.tile must not appear although nothing stood in its way: the existing files have to
    // be found before the first write.
    EXPECT_EQ(FolderEntries(folder + "/out"), std::vector<std::string>{"tile-001.tile"});
    const ToolRun forced =
        RunTool(folder, {"split", "--force", "s.png", "out", "--palette-out", "p.pal"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(ReadBytes(folder + "/out/tile-000.tile"), PatternPicture(0));
    EXPECT_EQ(ReadBytes(folder + "/out/tile-001.tile"), PatternPicture(1));
    // The sheet was made without --palette, so it carries the default palette, and this is what
    // split writes out.
    EXPECT_EQ(ReadBytes(folder + "/p.pal"), RawBytes(DefaultPalette()));
}

// Every refusal: exit status 2, one line, and nothing under the folder made, changed or
// removed.
TEST(SheetTool, RefusalsSayWhyOnOneLineAndWriteNothing) {
    const std::string seeSheet = " (see tesselcraft-convert sheet --help)";
    const std::string seeSplit = " (see tesselcraft-convert split --help)";
    // 500 columns is a valid option value, so this case gets past the option check and is refused
    // for its measured width of 500 * 20 = 10000.
    std::vector<std::string> fiveHundred{"sheet", "wide.png", "--columns", "500"};
    for (int i = 0; i < 500; ++i)
        fiveHundred.push_back("t0.tile");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Messages about the command line start with the subcommand and end with the help hint; those
    // about a file start with its name. 32*20 + 2*3777 = 8194 is just over the limit. For the
    // 40x20 sheet, margin 1 allows widths of 20n + 2, so 22 and 42 are named, but no smaller
    // height exists. A side that fits is left out of the message. Outputs are compared as files,
    // not as text, so ./out.png clashes with out.png, and --force does not permit overwriting an
    // input.
    const Case cases[] = {
        {{"sheet", "out.png"},
         "sheet: expected OUT.png and at least one TILE, got 1 names" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "--scale", "0"},
         "sheet: --scale takes a whole number from 1 to 32, not \"0\"" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "--margin", "-1"},
         "sheet: --margin takes a whole number from 0 to 8192, not \"-1\"" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "--margin=x"},
         "sheet: --margin takes a whole number from 0 to 8192, not \"x\"" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "--spacing", "8193"},
         "sheet: --spacing takes a whole number from 0 to 8192, not \"8193\"" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "--columns", "0"},
         "sheet: --columns takes a whole number from 1 to 8192, not \"0\"" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "--extrude"}, "sheet: --extrude needs a value" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "--force"}, "sheet: unknown option --force" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "--scale", "32", "--extrude", "3777"},
         "sheet: the sheet would be 8194x8194 pixels, more than 8192 on a side" + seeSheet},
        {fiveHundred,
         "sheet: the sheet would be 10000x20 pixels, more than 8192 on a side" + seeSheet},
        {{"sheet", "out.png", "t0.tile", "missing.tile"},
         "missing.tile: No such file or directory"},
        {{"sheet", "out.png", "t0.tile", "sub"}, "sub: Is a directory"},
        {{"sheet", "out.png", "wide.tile"},
         "wide.tile: not a picture file: its header gives 32x20, a tile is 20x20"},
        {{"sheet", "t0.tile", "t1.tile", "t0.tile"},
         "t0.tile: is the input t0.tile; give the output another name"},
        {{"sheet", "out.png", "t0.tile", "--tsx", "./out.png"},
         "./out.png: is also the output out.png; give each output a name of its own"},
        {{"sheet", "out.png", "t0.tile", "--tsx", "t1.tile", "t1.tile"},
         "t1.tile: is the input t1.tile; give the output another name"},
        {{"split", "s.png"}, "split: expected SHEET.png and DIR, got 1 names" + seeSplit},
        {{"split", "s.png", "out", "--extrude", "1"}, "split: unknown option --extrude" + seeSplit},
        {{"split", "s.png", "out", "--scale", "33"},
         "split: --scale takes a whole number from 1 to 32, not \"33\"" + seeSplit},
        {{"split", "missing.png", "out"}, "missing.png: No such file or directory"},
        {{"split", "t0.tile", "out"}, "t0.tile: not a PNG file"},
        {{"split", "s.png", "out", "--margin", "1"},
         "s.png: the sheet is 40x20 pixels, not whole cells of 20x20 with margin 1 and spacing 0: "
         "the nearest widths that fit are 22 and 42, the nearest height that fits is 22"},
        {{"split", "s.png", "out", "--spacing", "3"},
         "s.png: the sheet is 40x20 pixels, not whole cells of 20x20 with margin 0 and spacing 3: "
         "the nearest widths that fit are 20 and 43"},
        {{"split", "s.png", "out", "--scale", "2"},
         "s.png: the sheet is 40x20 pixels, not whole cells of 40x40 with margin 0 and spacing 0: "
         "the nearest height that fits is 40"},
        {{"split", "huge.png", "out"},
         "huge.png: the sheet is 8200x20 pixels, more than 8192 on a side"},
        {{"split", "s.png", "t0.tile"}, "t0.tile: is not a folder"},
        {{"split", "s.png", "old"},
         "old/tile-001.tile: is there already; give --force to replace it"},
        {{"split", "s.png", "out", "--palette-out", "t0.tile"},
         "t0.tile: is there already; give --force to replace it"},
        {{"split", "s.png", "out", "--palette-out", "s.png", "--force"},
         "s.png: is the input s.png; give the output another name"},
        {{"split", "s.png", "out", "--palette-out", "out/tile-000.tile"},
         "out/tile-000.tile: is also the output out/tile-000.tile; give each output a name of "
         "its own"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets a numbered folder with the same files, so what one run does cannot affect
        // the next.
        const std::string folder = MakeScratchFolder() + "/" + std::to_string(index++);
        std::filesystem::create_directories(folder + "/sub");
        std::filesystem::create_directories(folder + "/old");
        WriteTiles(folder, 2);
        // Only a header, giving 32x20: the size is what must be reported, not the absent pixels.
        WriteBytes(folder + "/wide.tile", {32, 0, 20, 0});
        WriteBytes(folder + "/s.png",
                   EncodeTestPng(40, 20, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(800, 3)));
        // 8200 is 410 whole cells of 20, so the side limit alone can refuse this sheet.
        WriteBytes(folder + "/huge.png", EncodeTestPng(8200, 20, PNG_COLOR_TYPE_GRAY, 8,
                                                       std::vector<uint8_t>(8200 * 20, 3)));
        // s.png cuts into two tiles, and the second would land on this file.
        WriteText(folder + "/old/tile-001.tile", "older");
        SCOPED_TRACE(c.message);
        // The folder must be complete by now, since its present state is what the run has to leave
        // behind.
        ExpectRefusedLeavingFolderAsItWas(folder, c.args, 2, c.message);
    }
}

TEST(SheetTool, HelpTellsTheOptions) {
    const std::string folder = MakeScratchFolder();
    const std::string sheet = RunTool(folder, {"sheet", "--help"}).out;
    const std::string split = RunTool(folder, {"split", "-h"}).out;
    // The usage line has to be the very start of the output, whereas the options below may appear
    // anywhere in it. The long and the short help flag are each tried on one subcommand.
    EXPECT_EQ(sheet.rfind("usage: tesselcraft-convert sheet OUT.png TILE...", 0), 0u) << sheet;
    EXPECT_EQ(split.rfind("usage: tesselcraft-convert split SHEET.png DIR", 0), 0u) << split;
    for (const char* option :
         {"--columns", "--scale", "--margin", "--spacing", "--extrude", "--tsx"})
        EXPECT_NE(sheet.find(option), std::string::npos) << option;
    for (const char* option : {"--margin", "--spacing", "--scale", "--palette-out", "--force"})
        EXPECT_NE(split.find(option), std::string::npos) << option;
}
