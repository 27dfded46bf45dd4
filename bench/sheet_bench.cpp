// Tile sheets of 1,000 tiles: laying them out, writing the PNG, cutting it back into tiles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "convert/sheet_layout.h"
#include "convert/tile_sheet.h"
#include "image/indexed_png.h"
#include "image/png_reader.h"
#include "platform/ports.h"

namespace {

constexpr int SheetTiles = 1000;

std::vector<TilePixels> Tiles() {
    std::vector<TilePixels> tiles(static_cast<size_t>(SheetTiles));
    for (size_t t = 0; t < tiles.size(); ++t)
        for (size_t i = 0; i < TilePixelCount; ++i)
            tiles[t][i] = uint8_t(t * 7 + i * 13 + i / 20);
    return tiles;
}

// scale, extrusion: the plain sheet and a magnified, extruded one.
SheetLayout Layout(const benchmark::State& state) {
    const SheetSpacing spacing{int(state.range(0)), 1, 1, int(state.range(1))};
    return LayoutInColumns(spacing, SheetTiles, ClosestToSquareColumns(spacing, SheetTiles));
}

void LayOutThousandTiles(benchmark::State& state) {
    const std::vector<TilePixels> tiles = Tiles();
    const SheetLayout layout = Layout(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(LayOutSheet(tiles, layout));
    state.counters["pixels"] = double(SheetWidth(layout) * SheetHeight(layout));
}
BENCHMARK(LayOutThousandTiles)->Args({1, 0})->Args({4, 2})->Unit(benchmark::kMillisecond);

void WriteThousandTileSheet(benchmark::State& state) {
    const SheetLayout layout = Layout(state);
    const std::vector<uint8_t> sheet = LayOutSheet(Tiles(), layout);
    const std::string path = "sheet_bench." + std::to_string(getpid()) + ".png";
    std::string error;
    for (auto _ : state)
        if (!WriteIndexedPng(path, int(SheetWidth(layout)), int(SheetHeight(layout)), sheet.data(),
                             WidenPalette(DefaultPalette()), error))
            state.SkipWithError(error.c_str());
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) {
        std::fseek(file, 0, SEEK_END);
        state.counters["bytes"] = double(std::ftell(file));
        std::fclose(file);
    }
    std::remove(path.c_str());
}
BENCHMARK(WriteThousandTileSheet)->Args({1, 0})->Args({4, 2})->Unit(benchmark::kMillisecond);

void CutThousandTileSheet(benchmark::State& state) {
    const SheetLayout layout = Layout(state);
    PngImage image;
    image.width = int(SheetWidth(layout));
    image.height = int(SheetHeight(layout));
    image.indexed = true;
    image.pixels = LayOutSheet(Tiles(), layout);
    SheetSpacing cut = layout.spacing;
    cut.margin += cut.extrude;
    cut.spacing += 2 * cut.extrude;
    cut.extrude = 0;
    const SheetLayout cells{cut, layout.columns * layout.rows, layout.columns, layout.rows};
    const Rgb8Palette palette = WidenPalette(DefaultPalette());
    for (auto _ : state)
        benchmark::DoNotOptimize(CutSheet(image, cells, palette));
}
BENCHMARK(CutThousandTileSheet)->Args({1, 0})->Args({4, 2})->Unit(benchmark::kMillisecond);

} // namespace
