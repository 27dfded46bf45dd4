// A palette's colour cycling exported: the frames of one period against the step rule, the
// GIF as PIL decodes it, the frames PNG, and the commands' refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "convert/cycle_animation.h"
#include "convert/palette_formats.h"
#include "convert/tile_png.h"
#include "convert_test_files.h"
#include "cycling/cycle_file.h"
#include "cycling/cycle_rule.h"
#include "image/png_reader.h"

namespace {

// Checks the export of colour cycling by working out the expected frames apart from the converter
// and comparing them with what it makes. StepMoments finds when frames begin by testing each
// hundredth of a period, and ShownAt gives the colours at those moments. The library's frame lists
// are held against the first. The tool's files, read back through PIL, the PNG reader or Tiled,
// are held against both. The tests that run the tool write their inputs into a scratch folder
// first, since the commands name files relative to it. Checks that need Python or Tiled skip
// themselves where those are not installed.
CycleRanges Ranges(const std::string& text) {
    CycleRanges ranges{};
    std::string why;
    EXPECT_TRUE(ParseCycleFile(text, ranges, why)) << text << ": " << why;
    return ranges;
}

// Both times are in hundredths of a second, the unit of a GIF's delays. A palette without ranges
// is written as {0, 0}: one frame that begins at once and has no delay.
struct Moment {
    int64_t start;
    int64_t delay;
    bool operator==(const Moment&) const = default;
};

// Lets a failed comparison print a frame as, say, 4+1 (begins at 4, lasts 1) instead of as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Moment& moment) {
    return out << moment.start << "+" << moment.delay;
}

// The frames of one period found hundredth by hundredth: a frame begins wherever some range
// has taken a step more than a hundredth before.
std::vector<Moment> StepMoments(const CycleRanges& ranges) {
    const int64_t period = CyclePeriodHundredths(ranges);
    // Frame 0 is there before any step. The loop stops short of the period because the step that
    // falls on it shows the first frame again, which belongs to the next loop.
    std::vector<int64_t> starts{0};
    for (int64_t h = 1; h < period; ++h)
        for (int k = 0; k < ranges.count; ++k) {
            const int rate = ranges.range[k].rate;
            // Comparing the step counts of two neighbouring hundredths finds a step without
            // assuming where steps fall. At rate 25 the count goes from 0 at h = 3 to 1 at h = 4,
            // so a frame begins at 4.
            if (CycleStepsTaken(rate, h * MicrosecondsPerHundredth) !=
                CycleStepsTaken(rate, (h - 1) * MicrosecondsPerHundredth)) {
                starts.push_back(h);
                // Ranges that step in the same hundredth share one frame. Without the break, rates
                // 25 and 20 would enter 20 twice and give a frame of no length.
                break;
            }
        }
    std::vector<Moment> moments;
    // Each frame lasts until the next begins and the last until the period ends, so the delays add
    // up to exactly one period.
    for (size_t i = 0; i < starts.size(); ++i)
        moments.push_back(
            {starts[i], (i + 1 < starts.size() ? starts[i + 1] : period) - starts[i]});
    return moments;
}

// The 8-bit colours of every entry `hundredths` after cycling started, by the rule.
Rgb8Palette ShownAt(const Palette6& palette, const CycleRanges& ranges, int64_t hundredths) {
    PaletteComponents shown;
    // The rule is asked in microseconds and gives components at the palette's own depth. They are
    // widened afterwards, since the decoded pictures hold 8-bit colours.
    ShownPalette(palette, ranges, hundredths * MicrosecondsPerHundredth, shown);
    return WidenPalette(shown);
}

TilePixels Pixels(const std::vector<uint8_t>& picture) {
    TilePixels pixels{};
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only in
    // functions returning void. After a failure the caller goes on with whatever pixels there are.
    EXPECT_TRUE(DecodePictureFile(picture, pixels, error)) << error;
    return pixels;
}

// Entries 200-203 all one colour: their range steps without changing what shows.
Palette6 PaletteWithARepeatedColour() {
    Palette6 palette = DistinctPalette();
    // Entry 200 starts at byte 3 * 200 = 600. Its three components are copied over entries 201 to
    // 203, bytes 603 to 611.
    for (size_t entry = 201; entry <= 203; ++entry)
        std::copy_n(palette.begin() + 600, 3, palette.begin() + ptrdiff_t(3 * entry));
    return palette;
}

// What the tool prints of the frames.
std::string Timing(size_t frames, int64_t period) {
    // The period is not looked at for a still frame, so callers may pass whatever
    // CyclePeriodHundredths gives for no ranges.
    if (frames == 1)
        return "one still frame (no cycle ranges)";
    // Adding 100 and dropping the first digit keeps a leading zero: a period of 1205 gives 5 + 100
    // = 105, then "05", printed as 12.05.
    const std::string hundredths = std::to_string(period % 100 + 100).substr(1);
    return std::to_string(frames) + " frames, " + std::to_string(period / 100) + "." + hundredths +
           " seconds a loop";
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // High digit first and in lower case, the form in which Python's bytes.hex() prints, so that
    // the two strings can be compared directly.
    for (const uint8_t byte : bytes)
        hex += {digits[byte >> 4], digits[byte & 15]};
    return hex;
}

} // namespace

TEST(CycleAnimation, FramesBeginAtEveryStepOfAnyRangeAndLastUntilTheNext) {
    const char* const cases[] = {
        "",
        "10 17 10\n",
        "3 4 50\n",
        // Steps of 4 and 5 hundredths: frames a hundredth long where they nearly meet.
        "40 33 25\n100 104 20\n",
        "0 1 1\n2 4 2\n5 8 4\n200 190 5\n",
        "9 0 20\n10 12 10\n20 50 25\n60 61 50\n",
        // 100 entries each, at steps of 4 and 5: 800 frames.
        "0 99 25\n199 100 20\n",
        // 8 and 125 entries at 50 a second: 1,000 frames, the most a GIF is given.
        "0 7 50\n8 132 50\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const CycleRanges ranges = Ranges(text);
        // Without ranges nothing steps, so the expected still frame is written out here instead of
        // being searched for.
        const std::vector<Moment> expected =
            ranges.count ? StepMoments(ranges) : std::vector<Moment>{{0, 0}};
        std::vector<Moment> frames;
        for (const CycleFrame& frame : CycleFrames(ranges))
            frames.push_back({frame.start, frame.delay});
        EXPECT_EQ(frames, expected);
        // The count has a function of its own beside the list of frames, so the two are checked
        // against the same expectation.
        EXPECT_EQ(CycleFrameCount(ranges), int64_t(expected.size()));
    }
    // The periods are 100 * 4 = 400 and 100 * 5 = 500 hundredths, which meet at 2000. That holds
    // 500 steps of one range and 400 of the other, 100 of them at the same moment: 500 + 400 - 100
    // = 800.
    EXPECT_EQ(CycleFrameCount(Ranges("0 99 25\n199 100 20\n")), 800);
    EXPECT_EQ(CycleFrameCount(Ranges("0 7 50\n8 132 50\n")), 1000);
    // 7 and 143 entries have no common factor, so they meet after 7 * 143 = 1001 steps, one more
    // than an animation may hold. The count must still be exact here, because the refusal message
    // prints it.
    EXPECT_EQ(CycleFrameCount(Ranges("0 6 50\n7 149 50\n")), 1001);
}

// All four ranges step together once a second, so there is one frame a step. The period is over
// 1.6 thousand million hundredths, too many to try one by one as StepMoments does, so only the
// count is compared.
TEST(CycleAnimation, CountsAPeriodOfMonthsWithoutWalkingIt) {
    // 61, 63, 64 and 67 entries at one step a second come round together only after
    // 61 * 63 * 64 * 67 steps, about half a year.
    EXPECT_EQ(CycleFrameCount(Ranges("0 60 1\n61 123 1\n124 187 1\n188 254 1\n")), 16'478'784);
}

TEST(CycleAnimation, ShownEntriesNameTheEntryWhoseColourEachShows) {
    const Palette6 palette = DistinctPalette();
    const CycleRanges ranges = Ranges("10 17 10\n40 33 25\n255 200 4\n");
    // 3 and 4 lie on either side of the first step at rate 25; 10 and 25 are the first steps at
    // rates 10 and 4. The late moments come after each range has gone round many times.
    for (const int64_t hundredths : {0, 3, 4, 10, 25, 99, 1234, 56789}) {
        PaletteComponents shown;
        ShownPalette(palette, ranges, hundredths * MicrosecondsPerHundredth, shown);
        const ShownEntries entries = ShownEntriesAt(ranges, hundredths);
        // All 256 entries are compared, so those outside the three ranges must still show their
        // own colour.
        for (size_t entry = 0; entry < 256; ++entry)
            for (size_t c = 0; c < 3; ++c)
                ASSERT_EQ(palette[3 * size_t(entries[entry]) + c], shown[3 * entry + c])
                    << "entry " << entry << " at " << hundredths;
    }
}

namespace {

// One GIF to make and compare. The cycles text is written beside the palette as p.pal.cycles,
// where the tool looks when no --cycles is given.
struct GifCase {
    const char* name;
    const char* cycles; // nullptr: no .cycles file at all
    TileLayout layout;  // given as options where it differs from the default
    Palette6 palette;
};

// Gives only the options that differ from scale 1, one tile and the grid, so cases with a default
// layout also test the tool's own defaults. Scale 2 with one tile in a grid gives just --scale 2.
std::vector<std::string> LayoutOptions(const TileLayout& layout) {
    std::vector<std::string> options;
    if (layout.scale != 1)
        options.insert(options.end(), {"--scale", std::to_string(layout.scale)});
    if (layout.columns != 1 || layout.rows != 1)
        options.insert(options.end(), {"--repeat", std::to_string(layout.columns) + "x" +
                                                       std::to_string(layout.rows)});
    if (layout.repeat != RepeatLayout::Grid)
        options.insert(options.end(), {"--layout", std::string(RepeatLayoutName(layout.repeat))});
    return options;
}

// GoogleTest finds this by its name and argument types and prints the case's name with a failure;
// without it the struct would be shown as bytes.
void PrintTo(const GifCase& gifCase, std::ostream* out) {
    *out << gifCase.name;
}

// An invisible step still counts as a frame: with 200-203 at 50 a second the two ranges meet after
// 600 hundredths, giving 300 frames of 2 hundredths each, though many look like the one before.
// The last two cases expect the same still frame, whether the .cycles file is absent or empty.
const GifCase gifCases[] = {
    {"one_range_rising", "10 17 10\n", {}, DistinctPalette()},
    {"falling_and_rising_a_hundredth_apart",
     "40 33 25\n100 104 20\n",
     {2, 2, 2, RepeatLayout::Brick},
     DistinctPalette()},
    // At every other step all four ranges step: no pixel is left for transparency.
    {"every_entry_in_four_ranges",
     "0 63 10\n127 64 5\n128 191 10\n255 192 5\n",
     {1, 3, 2, RepeatLayout::Mirror},
     DistinctPalette()},
    // The range of one colour steps without a visible change; the other is slow.
    {"a_step_that_changes_nothing",
     "200 203 50\n20 22 1\n",
     {3, 2, 3, RepeatLayout::HalfDrop},
     PaletteWithARepeatedColour()},
    {"no_cycles_file", nullptr, {2, 1, 1, RepeatLayout::Grid}, DistinctPalette()},
    {"an_empty_cycles_file", "", {}, DistinctPalette()},
};

class GifAsPilReadsIt : public testing::TestWithParam<GifCase> {};

} // namespace

TEST_P(GifAsPilReadsIt, FramesDelaysAndLoopFollowTheRule) {
    const std::string python = PythonWithPil();
    if (python.empty())
        GTEST_SKIP() << "no Python with PIL installed (Debian: python3-pil); GIF check skipped";
    const GifCase& c = GetParam();
    const std::string folder = MakeScratchFolder();
    WriteBytes(folder + "/t.tile", PatternPicture(3));
    WriteBytes(folder + "/p.pal", RawBytes(c.palette));
    // Leaving the file out must differ from writing an empty one, hence the null pointer rather
    // than an empty string.
    if (c.cycles)
        WriteText(folder + "/p.pal.cycles", c.cycles);
    std::vector<std::string> args{"gif", "t.tile", "out.gif", "--palette", "p.pal"};
    const std::vector<std::string> options = LayoutOptions(c.layout);
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun run = RunTool(folder, args);
    ASSERT_EQ(run.status, 0) << run.err;

    // Mode and indices are printed before any seek, while the first frame is as the file stores
    // it. Each frame is then converted to RGB, so what is compared is the finished picture after
    // transparency and partial updates. The default of 0 stands for a still frame that carries no
    // duration.
    const std::string program = "from PIL import Image\n"
                                "im = Image.open('" +
                                folder +
                                "/out.gif')\n"
                                "print(im.n_frames, im.info.get('loop', 'none'), im.size)\n"
                                "print(im.mode, im.tobytes().hex())\n"
                                "for k in range(im.n_frames):\n"
                                "    im.seek(k)\n"
                                "    print(im.info.get('duration', 0),"
                                " im.convert('RGB').tobytes().hex())\n";
    std::istringstream printed(RunPython(python, program, folder));
    const CycleRanges ranges = Ranges(c.cycles ? c.cycles : "");
    const std::vector<Moment> moments =
        ranges.count ? StepMoments(ranges) : std::vector<Moment>{{0, 0}};
    const TileLayout& layout = c.layout;
    // The expected arrangement comes from LayOutTile itself, so what is tested is that the GIF
    // follows it, not the arrangement on its own.
    const std::vector<uint8_t> indices = LayOutTile(Pixels(PatternPicture(3)), layout);

    size_t frames = 0;
    std::string loop, size, mode, firstIndices;
    // The size is printed as "(40, 40)" with a space inside, which >> would split. std::ws drops
    // the blank before it and getline takes the rest of the line whole.
    printed >> frames >> loop >> std::ws;
    std::getline(printed, size);
    printed >> mode >> firstIndices;
    // Must stop the test on a mismatch: the loop below runs to the count PIL printed and uses it
    // to index moments.
    ASSERT_EQ(frames, moments.size()) << printed.str().substr(0, 400);
    // A loop count of 0 means for ever. A still picture is expected to carry no loop entry at all.
    EXPECT_EQ(loop, moments.size() > 1 ? "0" : "none");
    EXPECT_EQ(size, "(" + std::to_string(LayoutWidth(layout)) + ", " +
                        std::to_string(LayoutHeight(layout)) + ")");
    // The first frame keeps the tile's own indices.
    EXPECT_EQ(mode, "P");
    EXPECT_EQ(firstIndices, Hex(indices));
    for (size_t k = 0; k < frames; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k) + " at " + std::to_string(moments[k].start));
        int duration = -1;
        std::string colours;
        printed >> duration >> colours;
        // PIL gives milliseconds and the moments are in hundredths, so a delay of 4 reads as 40.
        EXPECT_EQ(duration, 10 * moments[k].delay);
        const Rgb8Palette shown = ShownAt(c.palette, ranges, moments[k].start);
        std::vector<uint8_t> expected;
        for (const uint8_t index : indices)
            expected.insert(expected.end(), shown.begin() + 3 * index,
                            shown.begin() + 3 * index + 3);
        // Stops at the first wrong frame, as the strings hold every pixel of a picture and a run
        // of them would bury the message.
        ASSERT_EQ(colours, Hex(expected));
    }
    // Nothing may follow the last frame, which shows that the output was read in step with what
    // the program printed.
    std::string rest;
    printed >> rest;
    EXPECT_EQ(rest, "");
    EXPECT_EQ(run.out, "out.gif: " + std::to_string(LayoutWidth(layout)) + "x" +
                           std::to_string(LayoutHeight(layout)) + " pixels, " +
                           Timing(frames, CyclePeriodHundredths(ranges)) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cycling, GifAsPilReadsIt, testing::ValuesIn(gifCases),
                         [](const testing::TestParamInfo<GifCase>& info) {
                             // The case's name becomes part of the test's name, so names must be
                             // unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The frames side by side, each pixel the entry whose colour it shows, so that the one
// palette shows every frame as the rule does; in further rows only past 8192 pixels.
TEST(CycleFrames, PngHoldsEveryFrameThroughThePalette) {
    // The last case has tiles of 40 pixels: 8192 / 40 leaves room for 204 whole ones. Its 320
    // frames then need two rows, 408 cells, of which 88 are left over.
    const struct {
        const char* cycles;
        int scale;
        int columns, rows;
    } cases[] = {
        {"10 17 10\n", 3, 8, 1},
        {"", 1, 1, 1},
        // 320 frames of 40 pixels: 204 to a row.
        {"40 33 25\n100 104 20\n", 2, 204, 2},
    };
    const Palette6 palette = DistinctPalette();
    const TilePixels tile = Pixels(PatternPicture(5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycles);
        const std::string folder = MakeScratchFolder();
        WriteBytes(folder + "/t.tile", PatternPicture(5));
        WriteBytes(folder + "/p.pal", RawBytes(palette));
        // The name has no tie to the palette's, so the ranges can reach the tool only through
        // --cycles.
        WriteText(folder + "/ranges", c.cycles);
        const ToolRun run =
            RunTool(folder, {"frames", "t.tile", "f.png", "--palette", "p.pal", "--cycles",
                             "ranges", "--scale", std::to_string(c.scale)});
        ASSERT_EQ(run.status, 0) << run.err;
        const CycleRanges ranges = Ranges(c.cycles);
        const std::vector<Moment> moments =
            ranges.count ? StepMoments(ranges) : std::vector<Moment>{{0, 0}};
        const int span = 20 * c.scale;
        EXPECT_EQ(run.out, "f.png: " + std::to_string(c.columns * span) + "x" +
                               std::to_string(c.rows * span) + " pixels\n" +
                               Timing(moments.size(), CyclePeriodHundredths(ranges)) +
                               "; columns " + std::to_string(c.columns) + ", rows " +
                               std::to_string(c.rows) + ", tile size " + std::to_string(span) +
                               "x" + std::to_string(span) + "\n");
        PngImage image;
        std::string error;
        ASSERT_TRUE(DecodePng(ReadBytes(folder + "/f.png"), image, error)) << error;
        ASSERT_TRUE(image.indexed);
        const Rgb8Palette widened = WidenPalette(palette);
        // The stored palette is the unmoved one. The cycling has to be in the pixels, each frame
        // naming other entries.
        EXPECT_EQ(image.palette, std::vector<uint8_t>(widened.begin(), widened.end()));
        ASSERT_EQ(image.width, c.columns * span);
        ASSERT_EQ(image.height, c.rows * span);
        for (size_t cell = 0; cell < size_t(c.columns * c.rows); ++cell) {
            // Cells fill row by row. With 204 columns of 40 pixels, cell 205 is at left 205 % 204
            // * 40 = 40 and top 205 / 204 * 40 = 40.
            const int left = int(cell) % c.columns * span, top = int(cell) / c.columns * span;
            // Left-over cells have no moment, so 0 is passed merely to keep the index in range;
            // their pixels are checked against index 0 instead of these colours.
            const Rgb8Palette shown =
                ShownAt(palette, ranges, cell < moments.size() ? moments[cell].start : 0);
            for (int y = 0; y < span; ++y)
                for (int x = 0; x < span; ++x) {
                    const uint8_t index =
                        image.pixels[size_t(top + y) * size_t(image.width) + size_t(left + x)];
                    if (cell >= moments.size()) {
                        ASSERT_EQ(index, 0) << "cell " << cell << " is left over";
                        continue;
                    }
                    // Whole-number division undoes the enlargement: at scale 3, pixel x = 7, y = 4
                    // comes from column 2, row 1, which is tile[22].
                    const size_t own = tile[size_t(20 * (y / c.scale) + x / c.scale)];
                    // Colours are compared rather than indices, so any entry that shows the right
                    // colour is accepted.
                    for (size_t k = 0; k < 3; ++k)
                        ASSERT_EQ(image.palette[3 * index + k], shown[3 * own + k])
                            << "frame " << cell << " pixel " << x << ", " << y;
                }
        }
    }
}

// Every refusal: its status, its one line, and no file in the folder created, changed or
// removed, an output there before included.
TEST(CycleCommands, RefusalsSayWhyOnOneLineAndTouchNoFile) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Mistakes in the command line end with this hint. Refusals over a file's content, or over
    // outputs that clash with another name, do not.
    const std::string seeGif = " (see tesselcraft-convert gif --help)";
    const std::string seeFrames = " (see tesselcraft-convert frames --help)";
    // Figures in the messages follow from the files written below. 1001 frames of 2 hundredths are
    // 20.02 seconds. 200 frames at 12 to a row need 17 rows, and 17 * 640 = 10880 pixels. The
    // clashes spelt with "./" need names to be compared as files, not as text.
    const Case cases[] = {
        {{"gif", "t.tile"}, 2, "gif: expected TILE and OUT.gif, got 1 names" + seeGif},
        {{"frames", "t.tile", "a", "b"},
         2,
         "frames: expected TILE and OUT.png, got 3 names" + seeFrames},
        {{"gif", "t.tile", "out"},
         2,
         "gif: --palette PAL is needed: the palette that cycles" + seeGif},
        {{"frames", "t.tile", "out", "--cycles", "p.pal.cycles"},
         2,
         "frames: --palette PAL is needed: the palette that cycles" + seeFrames},
        {{"gif", "t.tile", "out", "--palette", "p.pal", "--scale", "33"},
         2,
         "gif: --scale takes a whole number from 1 to 32, not \"33\"" + seeGif},
        {{"gif", "t.tile", "out", "--palette", "p.pal", "--repeat", "2"},
         2,
         "gif: --repeat takes COLUMNSxROWS, each 1 to 32, such as 3x3, not \"2\"" + seeGif},
        {{"gif", "t.tile", "out", "--palette", "p.pal", "--tsx", "out.tsx"},
         2,
         "gif: unknown option --tsx" + seeGif},
        {{"frames", "t.tile", "out", "--palette", "p.pal", "--repeat", "2x2"},
         2,
         "frames: unknown option --repeat" + seeFrames},
        {{"frames", "t.tile", "out", "--palette", "p.pal", "--cycles"},
         2,
         "frames: --cycles needs a value" + seeFrames},
        {{"gif", "t.tile", "out", "--palette", "missing.pal"},
         1,
         "missing.pal: No such file or directory"},
        {{"gif", "missing.tile", "out", "--palette", "p.pal"},
         1,
         "missing.tile: No such file or directory"},
        {{"frames", "wide.tile", "out", "--palette", "p.pal"},
         1,
         "wide.tile: not a picture file: its header gives 32x20, a tile is 20x20"},
        {{"gif", "t.tile", "out", "--palette", "bad.pal"},
         1,
         "bad.pal.cycles: line 2: rate 3 is not one of 1, 2, 4, 5, 10, 20, 25, 50"},
        {{"frames", "t.tile", "out", "--palette", "p.pal", "--cycles", "over.cycles"},
         1,
         "over.cycles: line 2: overlaps a range above it"},
        {{"gif", "t.tile", "out", "--palette", "p.pal", "--cycles", "none.cycles"},
         1,
         "none.cycles: No such file or directory"},
        {{"gif", "t.tile", "out", "--palette", "p.pal", "--cycles", "sub"},
         1,
         "sub: Is a directory"},
        {{"gif", "t.tile", "out", "--palette", "p.pal", "--cycles", "long.cycles"},
         1,
         "long.cycles: the ranges come round again only after 1001 frames (20.02 seconds); an "
         "animation holds at most 1000"},
        {{"frames", "t.tile", "out", "--palette", "months.pal"},
         1,
         "months.pal.cycles: the ranges come round again only after 16478784 frames "
         "(16478784.00 seconds); an animation holds at most 1000"},
        // 200 frames of 640 pixels, 12 to a row.
        {{"frames", "t.tile", "out", "--palette", "p.pal", "--cycles", "slow.cycles", "--scale",
          "32"},
         2,
         "frames: the frames would be 7680x10880 pixels, more than 8192 on a side" + seeFrames},
        {{"gif", "t.tile", "p.pal.cycles", "--palette", "p.pal"},
         2,
         "p.pal.cycles: is the input p.pal.cycles; give the output another name"},
        {{"gif", "t.tile", "./t.tile", "--palette", "p.pal"},
         2,
         "./t.tile: is the input t.tile; give the output another name"},
        {{"frames", "t.tile", "out", "--palette", "p.pal", "--tsx", "./out"},
         2,
         "./out: is also the output out; give each output a name of its own"},
        {{"frames", "t.tile", "out", "--palette", "p.pal", "--tsx", "nowhere/f.tsx"},
         1,
         "nowhere/f.tsx: No such file or directory"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The number gives each case a folder of its own, so nothing one case leaves behind can be
        // seen by the next.
        const std::string folder = MakeScratchFolder() + "/" + std::to_string(index++);
        // Makes the case's folder along with "sub", the directory that is passed where a cycles
        // file is expected. No "nowhere" is made, which one case relies on.
        std::filesystem::create_directories(folder + "/sub");
        WriteBytes(folder + "/t.tile", PatternPicture(1));
        // Just a header, width 32 and height 20 with the low byte first. No pixels follow, so the
        // refusal must come from the size.
        WriteBytes(folder + "/wide.tile", {32, 0, 20, 0});
        // The three palettes hold the same bytes; what sets them apart is the .cycles file written
        // beside each.
        for (const char* palette : {"p.pal", "bad.pal", "months.pal"})
            WriteBytes(folder + "/" + palette, RawBytes(DistinctPalette()));
        WriteText(folder + "/p.pal.cycles", "10 17 10\n");
        WriteText(folder + "/bad.pal.cycles", "10 17 10\n20 30 3\n");
        // Entry 17 ends the first range and begins the second, the smallest overlap there can be.
        WriteText(folder + "/over.cycles", "10 17 10\n17 30 5\n");
        WriteText(folder + "/months.pal.cycles", "0 60 1\n61 123 1\n124 187 1\n188 254 1\n");
        // 7 and 143 entries at 50 steps a second come round together after 1,001 steps.
        WriteText(folder + "/long.cycles", "0 6 50\n7 149 50\n");
        WriteText(folder + "/slow.cycles", "0 199 10\n");
        // Stands where most cases would write, so a tool that opened its output before checking
        // the inputs would be caught emptying it.
        WriteText(folder + "/out", "the output of an earlier run\n");
        SCOPED_TRACE(c.message);
        ExpectRefusedLeavingFolderAsItWas(folder, c.args, c.status, c.message);
    }
}

namespace {

// columns and rows are the expected arrangement of the frames in the PNG, worked out by hand and
// not passed to the tool.
struct TiledFramesCase {
    const char* name;
    const char* cycles;
    int scale;
    int columns, rows;
};

void PrintTo(const TiledFramesCase& tiledCase, std::ostream* out) {
    *out << tiledCase.name;
}

// In the first case 4 entries take 40 hundredths and 3 take 75, meeting at 600: 60 steps and 24,
// 12 of them shared, make 72 frames. The second leaves 4 of its 24 cells over.
const TiledFramesCase tiledFramesCases[] = {
    // Steps of 10 and 25 hundredths over 6 seconds: 72 frames of 50 or 100 ms and more.
    {"one_row", "10 13 10\n50 48 4\n", 2, 72, 1},
    // 20 frames of 640 pixels: 12 in the first row, 8 in the second.
    {"two_rows_at_the_largest_scale", "10 29 10\n", 32, 12, 2},
};

// The single cell holds 1, the tileset's firstgid, and so shows tile 0, the one that carries the
// animation. The tileset's path is relative, so the map has to be saved in a folder beside
// tilesets.
std::string OneTileMap(int tileSize) {
    const std::string t = std::to_string(tileSize);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "width=\"1\" height=\"1\" tilewidth=\"" +
           t + "\" tileheight=\"" + t +
           "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
           " <tileset firstgid=\"1\" source=\"../tilesets/f.tsx\"/>\n"
           " <layer id=\"1\" name=\"tiles\" width=\"1\" height=\"1\">\n"
           "  <data encoding=\"csv\">\n1\n</data>\n </layer>\n</map>\n";
}

class TiledPlaysTheFrames : public testing::TestWithParam<TiledFramesCase> {};

} // namespace

// The tileset as Tiled reads it: its own export of it lists the first tile's animation,
// and a map of that tile rendered at moments through the period shows the frame the rule
// gives for each.
TEST_P(TiledPlaysTheFrames, TheAnimationAsTiledReadsAndRendersIt) {
    const std::string python = PythonWithPil();
    if (!HaveProgram("tiled") || !HaveProgram("tmxrasterizer") || python.empty())
        GTEST_SKIP() << "Tiled or Python is not installed (Debian: tiled, python3-pil); Tiled "
                        "check skipped";
    const TiledFramesCase& c = GetParam();
    const std::string folder = MakeScratchFolder();
    // Image, tileset and map are kept in separate folders so that the tileset must point to its
    // image by a path relative to itself, expected below as ../images/f.png.
    for (const char* sub : {"images", "tilesets", "maps"})
        std::filesystem::create_directories(folder + "/" + sub);
    const Palette6 palette = DistinctPalette();
    WriteBytes(folder + "/t.tile", PatternPicture(6));
    WriteBytes(folder + "/p.pal", RawBytes(palette));
    WriteText(folder + "/p.pal.cycles", c.cycles);
    const ToolRun made =
        RunTool(folder, {"frames", "t.tile", "images/f.png", "--palette", "p.pal", "--scale",
                         std::to_string(c.scale), "--tsx", "tilesets/f.tsx"});
    ASSERT_EQ(made.status, 0) << made.err;
    const CycleRanges ranges = Ranges(c.cycles);
    // StepMoments is used without a check for empty ranges, so each case here needs at least one
    // range.
    const std::vector<Moment> moments = StepMoments(ranges);
    const int span = 20 * c.scale;

    std::string log;
    ASSERT_TRUE(RunTiled(folder,
                         {"tiled", "--export-tileset", "json", folder + "/tilesets/f.tsx",
                          folder + "/tilesets/f.json"},
                         log))
        << log;
    // A missing list of tiles or animation prints as nothing, so it shows up as a difference in
    // the text below rather than as a Python error.
    const std::string program = "import json\n"
                                "t = json.load(open('" +
                                folder +
                                "/tilesets/f.json'))\n"
                                "print(t['columns'], t['tilecount'], t['tilewidth'], "
                                "t['imagewidth'], t['imageheight'], t['image'])\n"
                                "for tile in t.get('tiles', []):\n"
                                "    print('tile', tile['id'])\n"
                                "    for f in tile.get('animation', []):\n"
                                "        print(f['tileid'], f['duration'])\n";
    // Tiled counts the tiles from the image: the cells left over in the last row too.
    std::string expected = std::to_string(c.columns) + " " + std::to_string(c.columns * c.rows) +
                           " " + std::to_string(span) + " " + std::to_string(c.columns * span) +
                           " " + std::to_string(c.rows * span) + " ../images/f.png\ntile 0\n";
    // Frame k is tile k of the image, and Tiled's durations are in milliseconds, ten to a
    // hundredth. Left-over cells must not appear in the animation.
    for (size_t k = 0; k < moments.size(); ++k)
        expected += std::to_string(k) + " " + std::to_string(10 * moments[k].delay) + "\n";
    EXPECT_EQ(RunPython(python, program, folder), expected);

    WriteText(folder + "/maps/map.tmx", OneTileMap(span));
    const TilePixels tile = Pixels(PatternPicture(6));
    const int64_t period = CyclePeriodHundredths(ranges);
    // Midway through frames at the start, the middle and the end, and through the second
    // frame of the next period.
    const size_t n = moments.size();
    // The first pair spells out its types so that the list has one; the others are converted to
    // it. The pair {1, 1} checks that the animation starts over when its period ends.
    for (const auto& [frame, periods] :
         {std::pair{size_t(0), 0}, {1, 0}, {n / 2, 0}, {n - 1, 0}, {1, 1}}) {
        // Half a delay is 5 ms for each hundredth, so the moment lies well away from both ends of
        // the frame. With 20 frames of 10 hundredths, frame 1 is taken at 100 + 50 = 150 ms, and
        // one period later at 2150 ms.
        const int64_t ms =
            10 * (periods * period + moments[frame].start) + 5 * moments[frame].delay;
        SCOPED_TRACE("frame " + std::to_string(frame) + " at " + std::to_string(ms) + " ms");
        ASSERT_TRUE(RunTiled(folder,
                             {"tmxrasterizer", "--advance-animations", std::to_string(ms),
                              folder + "/maps/map.tmx", folder + "/rendered.png"},
                             log))
            << log;
        PngImage image;
        std::string error;
        ASSERT_TRUE(DecodePng(ReadBytes(folder + "/rendered.png"), image, error)) << error;
        // The rendering is in full colour, three bytes a pixel, so colours are read straight from
        // the pixels and not through a palette as in the frames PNG.
        ASSERT_FALSE(image.indexed);
        ASSERT_EQ(image.width, span);
        ASSERT_EQ(image.height, span);
        // Asked at the frame's start, though the map is rendered midway through: the colours must
        // hold until the next frame begins.
        const Rgb8Palette shown = ShownAt(palette, ranges, moments[frame].start);
        for (int y = 0; y < span; ++y)
            for (int x = 0; x < span; ++x) {
                const size_t own = tile[size_t(20 * (y / c.scale) + x / c.scale)];
                const size_t at = 3 * (size_t(y) * size_t(span) + size_t(x));
                for (size_t k = 0; k < 3; ++k)
                    ASSERT_EQ(image.pixels[at + k], shown[3 * own + k])
                        << "pixel " << x << ", " << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Cycling, TiledPlaysTheFrames, testing::ValuesIn(tiledFramesCases),
                         [](const testing::TestParamInfo<TiledFramesCase>& info) {
                             return std::string(info.param.name);
                         });

// The animation pictured in docs/files.md is what its two commands make: the key script's
// tile and palette, and the ranges beside it.
TEST(CycleCommands, TheReadmeAnimationIsWhatItsCommandsMake) {
    const std::string folder = MakeScratchFolder();
    const std::string docs = DOCS_FOLDER;
    // REPLAY_BINARY has to be a string literal, as it is joined to its neighbours by the compiler.
    // The program runs inside the scratch folder so that water.tile and water.pal end up where the
    // next command looks for them.
    ASSERT_EQ(std::system(("cd '" + folder + "' && '" REPLAY_BINARY "' --keys '" + docs +
                           "/water.keys' >/dev/null")
                              .c_str()),
              0);
    const ToolRun run =
        RunTool(folder, {"gif", "water.tile", "water.gif", "--palette", "water.pal", "--cycles",
                         docs + "/water.cycles", "--scale", "4", "--repeat", "2x2"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A tile of 20 pixels at scale 4, repeated twice each way, is 20 * 4 * 2 = 160 pixels on a
    // side.
    EXPECT_EQ(run.out, "water.gif: 160x160 pixels, 20 frames, 2.00 seconds a loop\n");
    // Compared byte for byte, so a change in how GIFs are encoded fails here, even if the picture
    // looks the same, until docs/water.gif is made anew.
    EXPECT_EQ(ReadBytes(folder + "/water.gif"), ReadBytes(docs + "/water.gif"));
}
