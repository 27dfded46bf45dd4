// The real tesselcraft in a real X server: keys typed with xdotool, the window captured
// with xwd and compared, pixel for pixel through the 4:3 scaling, with the image that
// tesselcraft-replay makes for the same keys.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "../repeat_formulas.h"
#include "platform/font.h"
#include "platform/sdl/tessellation_view.h"
#include "platform/sdl/window_layout.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int Width = 320, Height = 200;
const std::string Title = "20x20 Tesselcraft";

// The editor under test is built as this test is.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SanitizedBuild = true;
#else
constexpr bool SanitizedBuild = false;
#endif
#else
constexpr bool SanitizedBuild = false;
#endif

// 15 steps up to white, edit mode, two pixels drawn.
const std::string DrawTwoPixels = "mmmmmmmmmmmmmmme<Right><Space><Down><Right><Space>";

struct ReplayImage {
    std::vector<uint32_t> rgb; // 320 x 200, 0xRRGGBB
    uint32_t At(int x, int y) const { return rgb[size_t(y) * Width + x]; }
};

struct Rect {
    int x, y, w, h;
};

// The largest 4:3 area that fits, centred: where the screen must stand in a window.
Rect Centred4By3(int width, int height) {
    if (width * 3 > height * 4)
        return {(width - height * 4 / 3) / 2, 0, height * 4 / 3, height};
    return {0, (height - width * 3 / 4) / 2, width, width * 3 / 4};
}

// The captured pixel at the centre of cell (column, row) of a grid laid over the area.
uint32_t CellCentre(const Capture& capture, const Rect& area, int columns, int rows, int column,
                    int row) {
    return capture.At(area.x + int((2 * column + 1) * int64_t(area.w) / (2 * columns)),
                      area.y + int((2 * row + 1) * int64_t(area.h) / (2 * rows)));
}

int ScreenMismatches(const Capture& capture, const Rect& area, const ReplayImage& replay,
                     std::string& first) {
    int mismatches = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const uint32_t shown = CellCentre(capture, area, Width, Height, x, y);
            if (shown == replay.At(x, y))
                continue;
            if (mismatches++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d) shows %06x, the replay %06x", x, y,
                              shown, replay.At(x, y));
                first = text;
            }
        }
    return mismatches;
}

// The layout of the tile as it stands in the preview area of the replay.
int TessellationMismatches(const Capture& capture, const Rect& area, const ReplayImage& replay,
                           RepeatLayout layout) {
    int mismatches = 0;
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 60; ++column) {
            const FormulaPixel tile = LayoutFormula(layout, column, row);
            if (CellCentre(capture, area, 60, 60, column, row) !=
                replay.At(124 + tile.x, 22 + tile.y))
                ++mismatches;
        }
    return mismatches;
}

// The layout's name in the editor's font: white where a glyph has a pixel, black elsewhere.
int NameMismatches(const Capture& capture, const Rect& area, std::string_view name) {
    int mismatches = 0;
    const int columns = 8 * int(name.size());
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < columns; ++column) {
            const Glyph& glyph = GlyphFor(static_cast<unsigned char>(name[size_t(column / 8)]));
            const bool lit = glyph[size_t(row)] & (0x80 >> column % 8);
            if (CellCentre(capture, area, columns, 8, column, row) != (lit ? 0xFFFFFFu : 0u))
                ++mismatches;
        }
    return mismatches;
}

Rect Area(const OutputRect& rect) {
    return {rect.x, rect.y, rect.w, rect.h};
}

class WindowEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = MissingXTools();
        if (!missing.empty())
            GTEST_SKIP() << "SKIPPED the end-to-end window test: " << missing
                         << " not installed (scripts/install-deps installs them)";
        directory = MakeTestFolder("tesselcraft-window");
        std::string why;
        ASSERT_TRUE(StartXServer(server, 1280, 1024, why)) << why;
        BeforeEditorStarts();
        if (HasFatalFailure())
            return;
        editor = StartOnDisplay({TESSELCRAFT_BINARY}, server.display,
                                (directory / "tesselcraft.log").string(),
                                (directory / "state").string());
        window = WaitForWindow(server.display, Title, 15000);
        ASSERT_NE(window, 0u) << "no window titled \"" << Title << "\" appeared";
        FocusWindow(server.display, window);
    }

    void TearDown() override {
        StopProcess(editor);
        StopXServer(server);
        if (!directory.empty()) {
            std::error_code ignored;
            fs::remove_all(directory, ignored);
        }
    }

    virtual void BeforeEditorStarts() {}

    // The replay's screen after the keys; with `at`, as shown that many seconds after
    // cycling last started.
    ReplayImage Replay(const std::string& keys, const std::string& at = "") {
        const fs::path keyFile = directory / "keys.txt", image = directory / "replay.png";
        std::ofstream(keyFile) << keys;
        int status = 0;
        std::vector<std::string> command = {REPLAY_BINARY, "--keys", keyFile.string(), "--screen",
                                            image.string()};
        if (!at.empty())
            command.insert(command.end(), {"--at", at});
        RunTool(command, server.display, 20000, &status);
        ReplayImage replay;
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        EXPECT_EQ(status, 0);
        if (!png_image_begin_read_from_file(&png, image.string().c_str()))
            return replay;
        png.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
        png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr);
        EXPECT_EQ(png.width, unsigned(Width));
        EXPECT_EQ(png.height, unsigned(Height));
        for (size_t i = 0; i + 2 < bytes.size(); i += 3)
            replay.rgb.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 |
                                 bytes[i + 2]);
        return replay;
    }

    // Captures until the window shows what the replay shows, with the tessellation view in
    // the given layout under its caption (the layout's name unless given) or closed, or a
    // few seconds have passed: the editor takes the typed keys in its own time.
    void ExpectWindowShows(const std::string& keys,
                           std::optional<RepeatLayout> tessellation = std::nullopt,
                           std::string_view caption = {}) {
        const ReplayImage replay = Replay(keys);
        ASSERT_EQ(replay.rgb.size(), size_t(Width * Height));
        int mismatches = -1, tileMismatches = 0, nameMismatches = 0;
        std::string first, why;
        const auto deadline = std::chrono::steady_clock::now() + 8s;
        while (std::chrono::steady_clock::now() < deadline) {
            Capture capture;
            if (CaptureWindow(server.display, window, capture, why)) {
                Rect screen = Centred4By3(capture.width, capture.height);
                if (tessellation) {
                    const WindowLayout layout = LayoutWindow(capture.width, capture.height, true);
                    screen = Area(layout.screen);
                    // A capture taken while the window still takes its new size is not yet
                    // laid out for it: look again.
                    if (screen.w * 3 != screen.h * 4) {
                        why = "(the screen's area was not 4:3)";
                        std::this_thread::sleep_for(100ms);
                        continue;
                    }
                    const std::string_view name =
                        caption.empty() ? RepeatLayoutName(*tessellation) : caption;
                    tileMismatches = TessellationMismatches(
                        capture, Area(TessellationArea(layout.panel)), replay, *tessellation);
                    nameMismatches =
                        NameMismatches(capture, Area(LayoutNameArea(layout.panel, name)), name);
                }
                mismatches = ScreenMismatches(capture, screen, replay, first);
                if (mismatches == 0 && tileMismatches == 0 && nameMismatches == 0)
                    return;
            }
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "after the keys \"" << keys << "\" the window still differs from the "
                      << "replay: " << mismatches << " of 64000 screen pixels (first: " << first
                      << "), " << tileMismatches << " of 3600 tessellation pixels, "
                      << nameMismatches << " pixels of the layout's name " << why;
    }

    // The share of one processor the editor uses over a few seconds of doing nothing.
    double IdleProcessorShare(const char* where) {
        std::this_thread::sleep_for(500ms);
        const int64_t ns0 = ProcessorNanoseconds(editor), ticks0 = ProcessorTicks(editor);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(4s);
        const int64_t ns1 = ProcessorNanoseconds(editor), ticks1 = ProcessorTicks(editor);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double share = 100.0 * double(ns1 - ns0) / (seconds * 1e9);
        const double tickShare =
            100.0 * double(ticks1 - ticks0) / (seconds * double(sysconf(_SC_CLK_TCK)));
        std::printf("idle processor use, %s: %.3f%% of one processor over %.1f s "
                    "(utime+stime: %lld ticks, %.2f%%)\n",
                    where, share, seconds, (long long)(ticks1 - ticks0), tickShare);
        RecordProperty(std::string("idle_percent_") + where, std::to_string(share));
        return share;
    }

    // Captures the window for `seconds` and tells which moments of a cycle it showed: each
    // capture must show the screen as the replay does `at` one of the seconds 0 to
    // phases - 1 after cycling started, since every range steps once a second.
    std::set<int> PhasesShown(const std::string& keys, int phases, std::chrono::seconds seconds) {
        std::vector<ReplayImage> replays;
        for (int at = 0; at < phases; ++at)
            replays.push_back(Replay(keys, std::to_string(at)));
        std::set<int> seen;
        std::string first, why;
        const auto deadline = std::chrono::steady_clock::now() + seconds;
        while (std::chrono::steady_clock::now() < deadline) {
            Capture capture;
            if (!CaptureWindow(server.display, window, capture, why))
                continue;
            const Rect screen = Centred4By3(capture.width, capture.height);
            int phase = -1;
            for (int at = 0; at < phases && phase < 0; ++at)
                if (ScreenMismatches(capture, screen, replays[size_t(at)], first) == 0)
                    phase = at;
            EXPECT_GE(phase, 0) << "a capture that shows no moment of the cycle: " << first;
            seen.insert(phase);
            std::this_thread::sleep_for(150ms);
        }
        return seen;
    }

    XServer server;
    pid_t editor = -1;
    unsigned long window = 0;
    fs::path directory;
};

TEST_F(WindowEndToEnd, WindowShowsEveryScreenPixelAsTheReplayDoes) {
    ExpectWindowShows("");
    TypeKeys(server.display, DrawTwoPixels);
    ExpectWindowShows(DrawTwoPixels);
    // The palette inverted: every pixel recoloured without a screen byte changing.
    TypeKeys(server.display, "<Tab>i");
    ExpectWindowShows(DrawTwoPixels + "<Tab>i");
}

// Undo and redo from the real keyboard: Ctrl+Z, and both Ctrl+Shift+Z and Ctrl+Y.
TEST_F(WindowEndToEnd, CtrlZUndoesCtrlShiftZAndCtrlYRedo) {
    TypeKeys(server.display, DrawTwoPixels);
    PressXKeys(server.display, {"ctrl+z"});
    ExpectWindowShows(DrawTwoPixels + "<C-z>");
    PressXKeys(server.display, {"ctrl+shift+z"});
    ExpectWindowShows(DrawTwoPixels + "<C-z><C-y>");
    PressXKeys(server.display, {"ctrl+z", "ctrl+z", "ctrl+y"});
    ExpectWindowShows(DrawTwoPixels + "<C-z><C-y><C-z><C-z><C-y>");
}

// A brush from the real keyboard: G and Enter grab the two pixels' rectangle, Ctrl+V
// stamps it, as the key script's <C-v> does in the replay.
TEST_F(WindowEndToEnd, CtrlVStampsTheGrabbedBrush) {
    const std::string grab = "<Up><Left>g<Right><Down><Enter><Right><Right><Right>";
    TypeKeys(server.display, DrawTwoPixels + grab);
    ExpectWindowShows(DrawTwoPixels + grab);
    PressXKeys(server.display, {"ctrl+v"});
    ExpectWindowShows(DrawTwoPixels + grab + "<C-v>");
}

TEST_F(WindowEndToEnd, IdleEditorUsesAlmostNoProcessor) {
    TypeKeys(server.display, DrawTwoPixels);
    ExpectWindowShows(DrawTwoPixels);
    const double mainLoop = IdleProcessorShare("main_loop");
    TypeKeys(server.display, "b");
    ExpectWindowShows(DrawTwoPixels + "b");
    const double circleTool = IdleProcessorShare("circle_tool");
    // Both measure a few tenths of a percent, sanitized builds and loaded machines included.
    EXPECT_LE(mainLoop, 1.0);
    EXPECT_LE(circleTool, 1.0);
}

TEST_F(WindowEndToEnd, ClosingTheWindowAsksFirstAndNKeepsTheTile) {
    TypeKeys(server.display, DrawTwoPixels);
    ExpectWindowShows(DrawTwoPixels);
    ASSERT_TRUE(SendCloseRequest(server.display, window));
    ExpectWindowShows(DrawTwoPixels + "x");
    TypeKeys(server.display, "n");
    ExpectWindowShows(DrawTwoPixels + "xn");
    EXPECT_EQ(WaitForExit(editor, 300), -1) << "the editor ended after \"n\"";

    ASSERT_TRUE(SendCloseRequest(server.display, window));
    ExpectWindowShows(DrawTwoPixels + "xnx");
    TypeKeys(server.display, "y");
    EXPECT_EQ(WaitForExit(editor, 10000), 0);
    editor = -1;
}

TEST_F(WindowEndToEnd, ClosingDuringANamePromptWaitsUntilThePromptHasEnded) {
    TypeKeys(server.display, DrawTwoPixels + "s");
    ExpectWindowShows(DrawTwoPixels + "s");
    ASSERT_TRUE(SendCloseRequest(server.display, window));
    ExpectWindowShows(DrawTwoPixels + "s");
    // An empty name cancels the save; then the quit prompt comes.
    TypeKeys(server.display, "<Enter>");
    ExpectWindowShows(DrawTwoPixels + "s<Enter>x");
}

// Alt+T opens the view on the plain grid while drawing does not wrap; T then steps the
// repeat, and the view follows it. A line drawn across the tile's right edge in each layout:
// the preview shows in every copy of the view before RET, and carries on at the left edge.
// Then the line applied and the tile shifted, and the view closed.
TEST_F(WindowEndToEnd, TessellationViewShowsTheRepeatInForceAndTheLineDrawnThroughIt) {
    TypeKeys(server.display, DrawTwoPixels);
    PressXKeys(server.display, {"alt+t"});
    ExpectWindowShows(DrawTwoPixels, RepeatLayout::Grid, NoRepeatCaption);
    std::string keys = DrawTwoPixels;
    const std::string acrossTheEdge = "a<Right><Right><Right><Right><Right><Down><Down><Down>"
                                      "<Right><Right><Right><Right><Right><Right><Right><Right>"
                                      "<Right><Right><Right><Right><Right><Right><Right><Right>"
                                      "<Right><Right><Right><Right>";
    for (const RepeatLayout layout : everyRepeatLayout) {
        SCOPED_TRACE(RepeatLayoutName(layout));
        TypeKeys(server.display, "t");
        keys += "t";
        ExpectWindowShows(keys, layout);
        TypeKeys(server.display, acrossTheEdge);
        ExpectWindowShows(keys + acrossTheEdge, layout);
        TypeKeys(server.display, "<Esc>");
        keys += acrossTheEdge + "<Esc>";
    }
    TypeKeys(server.display, acrossTheEdge + "<Enter>");
    keys += acrossTheEdge + "<Enter>";
    ExpectWindowShows(keys, RepeatLayout::Mirror);
    // Ctrl+Left in edit mode: the tile shifts, the view with it.
    PressXKeys(server.display, {"ctrl+Left", "ctrl+Home"});
    keys += "<C-Left><C-Home>";
    ExpectWindowShows(keys, RepeatLayout::Mirror);
    // Back to no repeat: the plain grid again.
    TypeKeys(server.display, "t");
    keys += "t";
    ExpectWindowShows(keys, RepeatLayout::Grid, NoRepeatCaption);
    PressXKeys(server.display, {"alt+t"});
    ExpectWindowShows(keys);
}

TEST_F(WindowEndToEnd, PaletteEditingKeysRecolourTheWindowAsTheReplayDoes) {
    // Colour 4 tuned with all six keys, copied with F5 and spread to entry 16 with F6,
    // then tuned once more in edit mode.
    const std::string keys =
        "mmmm<Ins><Del><Del><Home><Home><End><PgUp><PgDn><PgDn><Right><F5><Right><F6>e<Ins>";
    TypeKeys(server.display, keys);
    ExpectWindowShows(keys);
}

// Colours 4 to 9 cycle once a second: the window steps through the moments the replay shows
// for the same keys, and between the steps it rests as the idle editor does, at the new
// range's rate and at the fastest.
const std::string RangeAtOneStepASecond = "mmmm<Right><Down><F7><F8><F8><F8><F8>";

TEST_F(WindowEndToEnd, CyclingStepsAsTheReplayShowsItAndRestsBetweenTheSteps) {
    TypeKeys(server.display, RangeAtOneStepASecond);
    const std::set<int> seen = PhasesShown(RangeAtOneStepASecond, 6, 3s);
    EXPECT_GE(seen.size(), 2u) << "the window did not step";
    // Tuned 1, 2, 4, 5, 10 steps a second, then 20, 25, 50.
    TypeKeys(server.display, "<F8><F8><F8><F8>");
    const double atTen = IdleProcessorShare("cycling_10_steps_a_second");
    TypeKeys(server.display, "<F8><F8><F8>");
    const double atFifty = IdleProcessorShare("cycling_50_steps_a_second");
    // A step draws and sends only the pixels in the entries it recolours: about 0.8 % and
    // 2.5 % where little else runs. At 50 a second the wake-ups and the desktop's round trip
    // for each present take some 1.5 % before a pixel is drawn. Built with the sanitizers
    // and without optimisation each step costs about three times as much.
    const double slower = SanitizedBuild ? 4 : 1;
    EXPECT_LE(atTen, 2.0 * slower);
    EXPECT_LE(atFifty, 4.0 * slower);
    // Paused, the window shows the palette as it is and rests as with no range.
    TypeKeys(server.display, "<F9>");
    ExpectWindowShows(RangeAtOneStepASecond + "<F8><F8><F8><F8><F8><F8><F8><F9>");
}

// The editor killed while its ranges stand paused: "y" at the next start brings them back
// as they were, and F9 sets them cycling again.
TEST_F(WindowEndToEnd, RangesAndThePauseComeBackAfterTheEditorIsKilled) {
    const std::string keys = RangeAtOneStepASecond + "<F9>";
    TypeKeys(server.display, keys);
    ExpectWindowShows(keys);
    const fs::path folder = directory / "state" / "tesselcraft";
    const auto recoveryFileWritten = [&] {
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(folder, none))
            if (entry.path().extension() == ".recovery")
                return true;
        return false;
    };
    for (int wait = 0; wait < 100 && !recoveryFileWritten(); ++wait)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(recoveryFileWritten());
    kill(editor, SIGKILL);
    WaitForExit(editor, 5000);
    editor = StartOnDisplay({TESSELCRAFT_BINARY}, server.display,
                            (directory / "again.log").string(), (directory / "state").string());
    window = WaitForWindow(server.display, Title, 15000);
    ASSERT_NE(window, 0u);
    FocusWindow(server.display, window);
    TypeKeys(server.display, "y");
    ExpectWindowShows(keys);
    TypeKeys(server.display, "<F9>");
    EXPECT_GE(PhasesShown(keys + "<F9>", 6, 3s).size(), 2u) << "the restored ranges did not cycle";
}

// Through OpenGL a step updates only the recoloured parts of the screen's texture, and the
// window is drawn whole from it; the moments shown are the same. (Where the X server has no
// OpenGL, SDL takes its software renderer and this repeats the test above.)
class WindowOnOpenGL : public WindowEndToEnd {
  protected:
    void BeforeEditorStarts() override { setenv("SDL_RENDER_DRIVER", "opengl", 1); }
    void TearDown() override {
        unsetenv("SDL_RENDER_DRIVER");
        WindowEndToEnd::TearDown();
    }
};

TEST_F(WindowOnOpenGL, CyclingStepsAsTheReplayShowsIt) {
    TypeKeys(server.display, RangeAtOneStepASecond);
    EXPECT_GE(PhasesShown(RangeAtOneStepASecond, 6, 3s).size(), 2u) << "the window did not step";
}

// Whoever looks for the editor's window as soon as one appears (a window manager, a test
// script, a screen reader) must find the one it keeps: the only top-level window the editor
// ever maps is the one it draws in, never unmapped or replaced while it runs.
class WindowAtStart : public WindowEndToEnd {
  protected:
    void BeforeEditorStarts() override {
        watch = std::make_unique<TopLevelWatch>(server.display);
        ASSERT_TRUE(watch->Watching());
    }

    void TearDown() override {
        watch.reset(); // before its server goes
        WindowEndToEnd::TearDown();
    }

    std::unique_ptr<TopLevelWatch> watch;
};

TEST_F(WindowAtStart, TheOnlyWindowItMapsIsTheOneItDrawsIn) {
    // Once the start screen shows, the window's making is over.
    ExpectWindowShows("");
    TypeKeys(server.display, DrawTwoPixels);
    ExpectWindowShows(DrawTwoPixels);
    const TopLevelEvents events = watch->Take();
    EXPECT_EQ(events.mapped, std::vector<unsigned long>{window})
        << "the window found (" << window << ") and the windows the editor mapped differ";
    EXPECT_TRUE(events.unmapped.empty()) << events.unmapped.size() << " windows were unmapped";
    for (const unsigned long shown : events.mapped)
        EXPECT_EQ(std::count(events.destroyed.begin(), events.destroyed.end(), shown), 0)
            << "window " << shown << " was shown, then destroyed";
}

} // namespace
