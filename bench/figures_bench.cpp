// The editor's hot paths, each beside the floor it is measured against: a memcpy of the
// bytes the operation writes, timed in the same run. Prints one table at the end.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "brush/brush.h"
#include "cycling/cycle_clock.h"
#include "history/history.h"
#include "palette/palette_inversion.h"
#include "palette/palette_panel.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/screen_colours.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "shapes/circle_tool.h"
#include "shapes/line_tool.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "speech/speech.h"
#include "tile/tile_fill.h"
#include "tile/tile_turns.h"
#include "tile/zoom_view.h"

namespace {

// Bytes each figure writes, and so the size of its floor's memcpy.
constexpr int ZoomGridBytes = 400 * 16; // 400 cells of 4x4
constexpr int PreviewBytes = 400;
// Fill, capture, put back, overlay (at most every pixel), then the magnified view.
constexpr int LinePreviewBytes = 4 * PreviewBytes + 20 + ZoomGridBytes;
// The same plus the frame drawn twice (84 pixels each time) and the flood fill.
constexpr int CirclePreviewBytes = 5 * PreviewBytes + 2 * 84 + 60 + ZoomGridBytes;
constexpr int ConversionBytes = FrameBufferSize * 4;
// Text: a full row of 40 cells of 64 pixels; the colour readout writes its 16 cells twice
// (blanks, then the text) and fills the 20x24 swatch.
constexpr int TextRowBytes = 40 * 64;
constexpr int ColourReadoutBytes = 2 * 16 * 64 + 20 * 24;
// Through a repeat: the tile put back, the covered pixels painted over it (at most all of
// them), and the magnified view.
constexpr int WrappedPreviewBytes = 2 * PreviewBytes + ZoomGridBytes;
// A fill of the whole tile: the Tile, both views and the readout's 11 text cells.
constexpr int FillBytes = 2 * PreviewBytes + ZoomGridBytes + 11 * 64;

void MainLoopPassWithoutKey(benchmark::State& state) {
    SetEndRunWhenIdle(false);
    StartEditor();
    for (auto _ : state)
        MainLoopPass();
    SetEndRunWhenIdle(true);
}
BENCHMARK(MainLoopPassWithoutKey);

void LinePreviewDiagonal(benchmark::State& state) {
    StartEditor();
    editor.currentColour = 9;
    editor.lineStart = {0, 0};
    editor.lineEnd = {19, 19};
    for (auto _ : state)
        RenderLinePreview();
}
BENCHMARK(LinePreviewDiagonal);

void CirclePreviewFilled(benchmark::State& state) {
    StartEditor();
    editor.currentColour = 9;
    editor.circleCentre = {10, 10};
    editor.circleRadius = int16_t(state.range(0));
    editor.circleFill = On;
    for (auto _ : state)
        RenderCirclePreview();
}
BENCHMARK(CirclePreviewFilled)->Arg(10)->Arg(30000);

// Through each repeat (1 grid, 2 brick, 3 half-drop, 4 mirror): a line from the copy above
// and left of the tile to the one below and right of it, and a filled circle of radius
// 30,000 around a pixel of the tile.
void WrappedLinePreview(benchmark::State& state) {
    StartEditor();
    editor.currentColour = 9;
    editor.repeatLayout = int16_t(state.range(0));
    editor.lineStart = {-15, -12};
    editor.lineEnd = {33, 30};
    for (auto _ : state)
        RenderLinePreview();
}
BENCHMARK(WrappedLinePreview)->DenseRange(GridRepeat, MirrorRepeat);

void WrappedFilledCirclePreview(benchmark::State& state) {
    StartEditor();
    editor.currentColour = 9;
    editor.repeatLayout = int16_t(state.range(0));
    editor.circleCentre = {7, 12};
    editor.circleRadius = 30000;
    editor.circleFill = On;
    for (auto _ : state)
        RenderCirclePreview();
}
BENCHMARK(WrappedFilledCirclePreview)->DenseRange(GridRepeat, MirrorRepeat);

// F on a tile of one colour, for no repeat (0) and each repeat: every pixel changes, in
// turn to two colours.
void WholeTileFill(benchmark::State& state) {
    StartEditor();
    editor.mode = EditMode;
    editor.repeatLayout = int16_t(state.range(0));
    editor.cursor = {7, 12};
    int16_t colour = 1;
    for (auto _ : state) {
        editor.currentColour = colour;
        FillFromCursor();
        colour = int16_t(3 - colour);
    }
}
BENCHMARK(WholeTileFill)->DenseRange(NoRepeat, MirrorRepeat);

// A 20x20 brush stamped with four-way symmetry at a pixel of the tile, so that it reaches
// over two edges, for no repeat (0) and each repeat: four images of 400 pixels each.
void FourWayStamp(benchmark::State& state) {
    StartEditor();
    editor.mode = EditMode;
    editor.repeatLayout = int16_t(state.range(0));
    editor.symmetry = FourWaySymmetry;
    editor.cursor = {7, 12};
    editor.brushWidth = editor.brushHeight = TileSize;
    for (int i = 0; i < TileSize * TileSize; ++i)
        editor.brushPixels[i] = uint8_t(i * 7);
    for (auto _ : state)
        StampBrush();
}
BENCHMARK(FourWayStamp)->DenseRange(NoRepeat, MirrorRepeat);

// V, U and O on a tile of random pixels.
void TileTurnKey(benchmark::State& state) {
    StartEditor();
    std::mt19937 random(5);
    for (int i = 2; i < TileWords; ++i)
        editor.Tile[i] = uint16_t(random());
    const TileTurn turn = TileTurn(state.range(0));
    for (auto _ : state)
        TurnTile(turn);
}
BENCHMARK(TileTurnKey)->DenseRange(int(TileTurn::LeftToRight), int(TileTurn::QuarterClockwise));

void ZoomGridRedraw(benchmark::State& state) {
    StartEditor();
    for (int i = 0; i < 400; ++i)
        FrameBuffer[(22 + i / 20) * ScreenWidth + 124 + i % 20] = uint8_t(i * 7);
    for (auto _ : state)
        RedrawZoomGrid();
}
BENCHMARK(ZoomGridRedraw);

void ScreenConversion(benchmark::State& state) {
    StartEditor();
    static uint32_t pixels[FrameBufferSize];
    ColourTable table;
    for (auto _ : state) {
        BuildColourTable(DacEntries(), table);
        ConvertScreen(FrameBuffer, table, pixels, ScreenWidth * 4);
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(ScreenConversion);

// A frame of the window while four ranges of 64 entries cycle at four rates: the palette as
// shown at the next moment, its colour table and the conversion.
void CycledScreenConversion(benchmark::State& state) {
    StartEditor();
    editor.cycleRanges = {4, {{0, 63, 50}, {127, 64, 25}, {128, 191, 10}, {255, 192, 1}}};
    static uint32_t pixels[FrameBufferSize];
    ColourTable table;
    PaletteComponents shown;
    int64_t elapsed = 0;
    for (auto _ : state) {
        elapsed += MicrosecondsPerSecond / 50;
        ShownPaletteAt(elapsed, shown);
        BuildColourTable(shown, table);
        ConvertScreen(FrameBuffer, table, pixels, ScreenWidth * 4);
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(CycledScreenConversion);

void PrintTextRow(benchmark::State& state) {
    StartEditor();
    const std::string row(40, 'W');
    for (auto _ : state) {
        Locate(19, 1);
        PrintText(row, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PrintTextRow);

void ColourReadout(benchmark::State& state) {
    StartEditor();
    for (auto _ : state) {
        ShowCurrentColour();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ColourReadout);

// What a host speaking the screen pays at every rest: the words of a screen already said.
void SpokenChangesAtRest(benchmark::State& state) {
    StartEditor();
    SpokenChanges();
    for (auto _ : state)
        benchmark::DoNotOptimize(SpokenChanges());
}
BENCHMARK(SpokenChangesAtRest);

void Memcpy(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0));
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy)
    ->Arg(ZoomGridBytes)
    ->Arg(LinePreviewBytes)
    ->Arg(CirclePreviewBytes)
    ->Arg(ConversionBytes)
    ->Arg(TextRowBytes)
    ->Arg(ColourReadoutBytes)
    ->Arg(WrappedPreviewBytes)
    ->Arg(FillBytes);

// Keeps each run's time per iteration in nanoseconds, by name.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            nanoseconds[run.benchmark_name()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        ConsoleReporter::ReportRuns(runs);
    }
};

struct ProcessRun {
    double seconds;
    long peakKilobytes;
    bool ok;
};

// Waits for a child started at `start`: its time, its peak memory, and whether it exited
// with the status expected.
ProcessRun Finished(pid_t pid, std::chrono::steady_clock::time_point start, int expectedStatus) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus};
}

// Runs the replay tool on a key file, as a process of its own, with one more option if
// given.
ProcessRun RunReplay(const std::string& keyFile, const char* option = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout))
            _exit(126);
        execl(REPLAY_BINARY, REPLAY_BINARY, "--keys", keyFile.c_str(), option,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return Finished(pid, start, 0);
}

// Starts the editor with no display in its environment, to its refusal.
ProcessRun RunEditorWithoutDisplay() {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        if (!std::freopen("/dev/null", "w", stderr))
            _exit(126);
        execl(TESSELCRAFT_BINARY, TESSELCRAFT_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return Finished(pid, start, 1);
}

// keysPerLine 0 writes every key on one line, as programs write scripts.
std::string WriteKeyScript(const std::filesystem::path& path, int keys, int keysPerLine = 64) {
    // Main-loop keys only: arrows, space and the colour steps, in both modes.
    static const char* const alphabet[] = {"<Up>",    "<Down>", "<Left>", "<Right>",
                                           "<Space>", "m",      "n",      "<Tab>"};
    std::mt19937 random(1234);
    std::ofstream out(path);
    for (int i = 0; i < keys; ++i)
        out << alphabet[random() % 8]
            << (keysPerLine && i % keysPerLine == keysPerLine - 1 ? "\n" : "");
    return path.string();
}

void PrintRow(const char* figure, double ns, double floorNs, double goalRatio, const char* goal) {
    const double ratio = floorNs > 0 ? ns / floorNs : 0;
    const bool met = floorNs > 0 ? ratio <= goalRatio : ns <= goalRatio;
    char floorText[32] = "-", ratioText[32] = "-";
    if (floorNs > 0) {
        std::snprintf(floorText, sizeof floorText, "%.0f ns", floorNs);
        std::snprintf(ratioText, sizeof ratioText, "%.1fx", ratio);
    }
    std::printf("%-40s %12.0f ns %12s %8s   %-18s %s\n", figure, ns, floorText, ratioText, goal,
                met ? "met" : "NOT MET");
}

} // namespace

// The previews through each repeat and the whole-tile fills.
void PrintWrappedRows(std::map<std::string, double>& t) {
    static const char* const layouts[] = {"no repeat", "grid", "brick", "half-drop", "mirror"};
    const double previewFloor = t["Memcpy/" + std::to_string(WrappedPreviewBytes)];
    for (int layout = GridRepeat; layout <= MirrorRepeat; ++layout) {
        const std::string name = std::string("line preview through ") + layouts[layout];
        PrintRow(name.c_str(), t["WrappedLinePreview/" + std::to_string(layout)], previewFloor, 10,
                 "<= 10x floor");
    }
    for (int layout = GridRepeat; layout <= MirrorRepeat; ++layout) {
        const std::string name = std::string("filled r 30000 through ") + layouts[layout];
        PrintRow(name.c_str(), t["WrappedFilledCirclePreview/" + std::to_string(layout)],
                 previewFloor, 10, "<= 10x floor");
    }
    // A fill is one key's work, like a load: its goal is a time. The floor shows beside it
    // what the bytes alone would take.
    std::printf("%-40s %15s %9.0f ns\n", "whole-tile fill, floor", "",
                t["Memcpy/" + std::to_string(FillBytes)]);
    for (int layout = NoRepeat; layout <= MirrorRepeat; ++layout) {
        const std::string name = std::string("whole-tile fill, ") + layouts[layout];
        PrintRow(name.c_str(), t["WholeTileFill/" + std::to_string(layout)], 0, 10000, "< 10 us");
    }
    // A stamp and a turn write what a whole-tile fill writes: the Tile, both views and the
    // readout.
    const double tileFloor = t["Memcpy/" + std::to_string(FillBytes)];
    for (int layout = NoRepeat; layout <= MirrorRepeat; ++layout) {
        const std::string name = std::string("20x20 stamp, four-way, ") + layouts[layout];
        PrintRow(name.c_str(), t["FourWayStamp/" + std::to_string(layout)], tileFloor, 10,
                 "<= 10x floor");
    }
    static const char* const turns[] = {"V (flip left to right)", "U (upside down)",
                                        "O (quarter clockwise)"};
    for (int turn = 0; turn < 3; ++turn) {
        const std::string name = std::string("tile turn ") + turns[turn];
        PrintRow(name.c_str(), t["TileTurnKey/" + std::to_string(turn)], tileFloor, 10,
                 "<= 10x floor");
    }
}

// The history of the document: recording a step, undo and redo as main-loop passes, and
// what 10,000 steps take.
namespace {
constexpr int DocumentBytes = int(HistoryDocumentBytes);
// Undo and redo write the document, the PreviewArea, the ZoomGrid's cells and the two
// readouts' 27 text cells; recording writes the document twice, before and after the
// pass, and their difference.
constexpr int UndoBytes = DocumentBytes + PreviewBytes + ZoomGridBytes + 27 * 64;
constexpr int RecordBytes = 3 * DocumentBytes;

// Tile, palette and ranges of their own for each n: a step between two of them changes
// nearly every byte.
void PutRandomDocument(unsigned n) {
    std::mt19937 random(n);
    for (int i = 2; i < TileWords; ++i)
        editor.Tile[i] = uint16_t(random());
    OutPort(DacWriteIndexPort, 0);
    for (int i = 0; i < 768; ++i)
        OutPort(DacDataPort, uint8_t(random()));
    editor.cycleRanges.count = MaxCycleRanges;
    for (int k = 0; k < MaxCycleRanges; ++k)
        editor.cycleRanges.range[k] = {int16_t(64 * k + random() % 32),
                                       int16_t(64 * k + 32 + random() % 32),
                                       CycleRates[random() % CycleRates.size()]};
}

// The replays below are forked from this process, and a child's peak memory counts what
// it shared with its parent: the history's blocks go back to the system after each figure.
void GiveHistoryMemoryBack() {
    ResetHistory();
    malloc_trim(0);
}

void ChangeOnePixel(unsigned n) {
    editor.Tile[2 + n % 200] ^= uint16_t(1 + n % 255);
}

void HistoryRecordPixelStep(benchmark::State& state) {
    StartEditor();
    unsigned n = 0;
    for (auto _ : state) {
        BeginHistoryStep();
        ChangeOnePixel(++n);
        EndHistoryStep();
    }
    GiveHistoryMemoryBack();
}
BENCHMARK(HistoryRecordPixelStep);

void HistoryRecordPaletteInversion(benchmark::State& state) {
    StartEditor();
    for (auto _ : state) {
        BeginHistoryStep();
        InvertPalette();
        EndHistoryStep();
    }
    GiveHistoryMemoryBack();
}
BENCHMARK(HistoryRecordPaletteInversion);

void HistoryPaletteInversionAlone(benchmark::State& state) {
    StartEditor();
    for (auto _ : state)
        InvertPalette();
}
BENCHMARK(HistoryPaletteInversionAlone);

// Two documents that differ in every byte, taken in turn.
void HistoryRecordWholeDocumentStep(benchmark::State& state) {
    StartEditor();
    unsigned n = 0;
    for (auto _ : state) {
        BeginHistoryStep();
        PutRandomDocument(++n % 2);
        EndHistoryStep();
    }
    GiveHistoryMemoryBack();
}
BENCHMARK(HistoryRecordWholeDocumentStep);

void HistoryWholeDocumentAlone(benchmark::State& state) {
    StartEditor();
    unsigned n = 0;
    for (auto _ : state)
        PutRandomDocument(++n % 2);
}
BENCHMARK(HistoryWholeDocumentAlone);

// Ctrl+Z or Ctrl+Y taken by the main loop, over steps of one pixel or of the whole
// document; when the steps run out the other key brings them back, untimed.
void HistoryKeyPasses(benchmark::State& state, const std::string& key, bool wholeDocument) {
    StartEditor();
    editor.mode = EditMode;
    for (unsigned n = 0; n < 20000; ++n) {
        BeginHistoryStep();
        if (wholeDocument)
            PutRandomDocument(n);
        else
            ChangeOnePixel(n);
        EndHistoryStep();
    }
    const bool undo = key == KeyCtrlZ;
    auto stepsLeft = [&] { return undo ? UndoableSteps() : RedoableSteps(); };
    for (auto _ : state) {
        if (stepsLeft() == 0) {
            state.PauseTiming();
            while (undo ? RedoableSteps() > 0 : UndoableSteps() > 0) {
                PushKey(undo ? KeyCtrlY : KeyCtrlZ);
                MainLoopPass();
            }
            state.ResumeTiming();
        }
        PushKey(key);
        MainLoopPass();
    }
    GiveHistoryMemoryBack();
}
BENCHMARK_CAPTURE(HistoryKeyPasses, UndoPixel, KeyCtrlZ, false);
BENCHMARK_CAPTURE(HistoryKeyPasses, RedoPixel, KeyCtrlY, false);
BENCHMARK_CAPTURE(HistoryKeyPasses, UndoWholeDocument, KeyCtrlZ, true);
BENCHMARK_CAPTURE(HistoryKeyPasses, RedoWholeDocument, KeyCtrlY, true);

// A key that changes nothing still has the document compared before and after it.
void MainLoopPassWithInertKey(benchmark::State& state) {
    StartEditor();
    for (auto _ : state) {
        PushKey("q");
        MainLoopPass();
    }
}
BENCHMARK(MainLoopPassWithInertKey);

// The floors of the history's figures, beside the others.
BENCHMARK(Memcpy)->Arg(RecordBytes)->Arg(UndoBytes);

struct HistorySize {
    double recordMegabytes;
    double heldMegabytes;
};

HistorySize SizeNow() {
    return {double(StepBytes()) / (1024 * 1024), double(HistoryMemory()) / (1024 * 1024)};
}

// 10,000 steps, each of the whole document.
HistorySize LargestTenThousandSteps() {
    StartEditor();
    for (unsigned n = 0; n < 10000; ++n) {
        BeginHistoryStep();
        PutRandomDocument(n);
        EndHistoryStep();
    }
    return SizeNow();
}

// 10,000 steps of keys as they come: the replay's main-loop keys, with tile and palette
// inversions and boxes among them.
HistorySize TypicalTenThousandSteps() {
    SetEndRunWhenIdle(false);
    StartEditor();
    static const char* const keys[] = {"<Up>", "<Down>", "<Left>", "<Right>", " ", " ", " ",
                                       "m",    "n",      "\t",     "e",       "i", "a"};
    std::mt19937 random(1234);
    while (UndoableSteps() < 10000) {
        std::string key = keys[random() % 13];
        if (key[0] == '<')
            key = key == "<Up>"     ? KeyUp
                  : key == "<Down>" ? KeyDown
                  : key == "<Left>" ? KeyLeft
                                    : KeyRight;
        PushKey(key);
        if (key == "a") { // a filled box to the right and below, applied
            for (const std::string& k :
                 {std::string("b"), std::string("f"), KeyRight, KeyDown, KeyDown, KeyEnter})
                PushKey(k);
        }
        MainLoopPass();
    }
    SetEndRunWhenIdle(true);
    return SizeNow();
}

void PrintHistoryRows(std::map<std::string, double>& t) {
    auto floorOf = [&](int bytes) { return t["Memcpy/" + std::to_string(bytes)]; };
    PrintRow("main-loop pass, a key that changes nothing", t["MainLoopPassWithInertKey"], 0, 1000,
             "< 1 us");
    PrintRow("history: record a step (one pixel)", t["HistoryRecordPixelStep"],
             floorOf(RecordBytes), 10, "<= 10x floor");
    PrintRow("history: record a step (palette inverted)",
             t["HistoryRecordPaletteInversion"] - t["HistoryPaletteInversionAlone"],
             floorOf(RecordBytes), 10, "<= 10x floor");
    // Only a file load changes every byte, and it opens and reads two files besides: for
    // these the goal is a time.
    PrintRow("history: record a step (whole document)",
             t["HistoryRecordWholeDocumentStep"] - t["HistoryWholeDocumentAlone"], 0, 10000,
             "< 10 us");
    PrintRow("history: undo, one pixel (main-loop pass)", t["HistoryKeyPasses/UndoPixel"],
             floorOf(UndoBytes), 10, "<= 10x floor");
    PrintRow("history: redo, one pixel (main-loop pass)", t["HistoryKeyPasses/RedoPixel"],
             floorOf(UndoBytes), 10, "<= 10x floor");
    PrintRow("history: undo, whole document", t["HistoryKeyPasses/UndoWholeDocument"], 0, 10000,
             "< 10 us");
    PrintRow("history: redo, whole document", t["HistoryKeyPasses/RedoWholeDocument"], 0, 10000,
             "< 10 us");
    const HistorySize largest = LargestTenThousandSteps();
    const HistorySize typical = TypicalTenThousandSteps();
    GiveHistoryMemoryBack();
    std::printf("%-40s %12.2f MB %12s %8s   %-18s %s\n", "history: 10,000 steps, worst case",
                largest.heldMegabytes, "-", "-", "<= 16 MB",
                largest.heldMegabytes <= 16 ? "met" : "NOT MET");
    std::printf("%-40s %12.2f MB %12s %8s   %-18s\n", "  of which the steps' records",
                largest.recordMegabytes, "-", "-", "");
    std::printf("%-40s %12.2f MB %12s %8s   %-18s %s\n", "history: 10,000 steps, typical keys",
                typical.heldMegabytes, "-", "-", "<= 16 MB",
                typical.heldMegabytes <= 16 ? "met" : "NOT MET");
    std::printf("%-40s %12.2f MB %12s %8s   %-18s\n", "  of which the steps' records",
                typical.recordMegabytes, "-", "-", "");
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::string, double>& t = reporter.nanoseconds;
    auto floorOf = [&](int bytes) { return t["Memcpy/" + std::to_string(bytes)]; };

    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tesselcraft-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string manyKeys = WriteKeyScript(dir / "million.keys", 1000000);
    const std::string noKeys = WriteKeyScript(dir / "empty.keys", 0);
    const std::string oneLine = WriteKeyScript(dir / "one-line.keys", 1000000, 0);
    const ProcessRun million = RunReplay(manyKeys);
    const ProcessRun millionOnOneLine = RunReplay(oneLine);
    const ProcessRun millionSpoken = RunReplay(manyKeys, "--speak");
    const ProcessRun noDisplay = RunEditorWithoutDisplay();
    std::vector<ProcessRun> empties;
    for (int i = 0; i < 21; ++i)
        empties.push_back(RunReplay(noKeys));
    std::sort(empties.begin(), empties.end(),
              [](const ProcessRun& a, const ProcessRun& b) { return a.seconds < b.seconds; });
    const ProcessRun empty = empties[empties.size() / 2];
    fs::remove_all(dir);

    std::printf("\n%-40s %15s %12s %8s   %-18s %s\n", "figure", "time", "floor", "ratio", "goal",
                "");
    PrintRow("main-loop pass without a key", t["MainLoopPassWithoutKey"], 0, 100, "< 100 ns");
    PrintRow("line preview pass (diagonal)", t["LinePreviewDiagonal"], floorOf(LinePreviewBytes),
             10, "<= 10x floor");
    PrintRow("circle preview pass (r 10, filled)", t["CirclePreviewFilled/10"],
             floorOf(CirclePreviewBytes), 10, "<= 10x floor");
    PrintRow("circle preview pass (r 30000, filled)", t["CirclePreviewFilled/30000"],
             floorOf(CirclePreviewBytes), 10, "<= 10x floor");
    PrintWrappedRows(t);
    PrintRow("RedrawZoomGrid", t["ZoomGridRedraw"], floorOf(ZoomGridBytes), 10, "<= 10x floor");
    PrintRow("screen conversion to 32-bit pixels", t["ScreenConversion"], floorOf(ConversionBytes),
             3, "<= 3x floor");
    PrintRow("the same, four ranges cycling", t["CycledScreenConversion"], floorOf(ConversionBytes),
             3, "<= 3x floor");
    PrintRow("text: a row of 40 characters", t["PrintTextRow"], floorOf(TextRowBytes), 10,
             "<= 10x floor");
    PrintRow("text: the colour readout", t["ColourReadout"], floorOf(ColourReadoutBytes), 10,
             "<= 10x floor");
    PrintRow("speech: the words at a rest, nothing new", t["SpokenChangesAtRest"], 0, 10000,
             "< 10 us");
    PrintHistoryRows(t);
    const double bigOverSmall = t["CirclePreviewFilled/30000"] / t["CirclePreviewFilled/10"];
    std::printf("%-40s %15.2f %12s %8s   %-18s %s\n", "circle r 30000 / r 10", bigOverSmall, "-",
                "-", "<= 2", bigOverSmall <= 2 ? "met" : "NOT MET");
    const double keysPerSecond = million.ok ? 1e6 / million.seconds : 0;
    std::printf("%-40s %9.2f M/s %12s %8s   %-18s %s\n", "replay, 1,000,000 main-loop keys",
                keysPerSecond / 1e6, "-", "-", ">= 1 M keys/s",
                keysPerSecond >= 1e6 ? "met" : "NOT MET");
    const double spokenKeysPerSecond = millionSpoken.ok ? 1e6 / millionSpoken.seconds : 0;
    std::printf("%-40s %9.2f M/s %12s %8s   %-18s %s\n", "replay --speak, 1,000,000 keys",
                spokenKeysPerSecond / 1e6, "-", "-", ">= 0.2 M keys/s",
                spokenKeysPerSecond >= 2e5 ? "met" : "NOT MET");
    std::printf("%-40s %12.1f ms %12s %8s   %-18s %s\n", "replay, empty script: start and end",
                empty.seconds * 1e3, "-", "-", "< 20 ms",
                empty.ok && empty.seconds < 0.02 ? "met" : "NOT MET");
    std::printf("%-40s %12.1f MB %12s %8s   %-18s %s\n", "replay, empty script: peak memory",
                double(empty.peakKilobytes) / 1024, "-", "-", "< 10 MB",
                empty.peakKilobytes < 10 * 1024 ? "met" : "NOT MET");
    std::printf("%-40s %12.1f MB\n", "replay, 1,000,000 keys: peak memory",
                double(million.peakKilobytes) / 1024);
    const double oneLineExtraMegabytes =
        double(millionOnOneLine.peakKilobytes - million.peakKilobytes) / 1024;
    std::printf("%-40s %12.1f MB %12s %8s   %-18s %s\n", "replay, the same keys on one line: peak",
                double(millionOnOneLine.peakKilobytes) / 1024, "-", "-", "<= 1 MB more",
                millionOnOneLine.ok && oneLineExtraMegabytes <= 1 ? "met" : "NOT MET");
    std::printf("%-40s %12.1f ms %12s %8s   %-18s %s\n", "tesselcraft, no display: exit 1",
                noDisplay.seconds * 1e3, "-", "-", "< 1 s",
                noDisplay.ok && noDisplay.seconds < 1 ? "met" : "NOT MET");
    return 0;
}
