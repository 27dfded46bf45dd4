// Editing the palette from the keyboard: the six component keys, F5 (copy) and F6 (ramp),
// checked against a real palette load of the expected result, and left alone inside the
// shape tools and the prompts.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/ports.h"
#include "shell/editor_state.h"
#include "view_checks.h"

namespace {

Bytes Dac() {
    return Bytes(DacEntries().begin(), DacEntries().end());
}

// 768 random components; about one in six sits at a limit so that the limits come up.
Bytes RandomPalette(std::mt19937& random) {
    Bytes bytes(768);
    for (uint8_t& byte : bytes) {
        const int pick = int(random() % 12);
        byte = pick == 0 ? 0 : pick == 1 ? 63 : uint8_t(random() % 64);
    }
    return bytes;
}

// Keys that make `colour` the current colour without moving the palette cursor.
std::string SelectColour(int colour) {
    return colour <= 128 ? Repeat("m", colour) : Repeat("n", 256 - colour);
}

// Keys that take the palette cursor from (0, 0) to the swatch of `entry`.
std::string PaletteCursorTo(int entry) {
    return Repeat("<Right>", entry / 8) + Repeat("<Down>", entry % 8);
}

struct ComponentKey {
    const char* key;
    int component; // 0 red, 1 green, 2 blue
    int step;
};
constexpr ComponentKey ComponentKeys[] = {
    {"<Ins>", 0, +1}, {"<Del>", 0, -1},  {"<Home>", 1, +1},
    {"<End>", 1, -1}, {"<PgUp>", 2, +1}, {"<PgDn>", 2, -1},
};

// Cells of the ColourReadout: row 20, columns 24-39.
bool InReadout(size_t offset) {
    const size_t x = offset % ScreenWidth, y = offset / ScreenWidth;
    return y >= 152 && y <= 159 && x >= 184 && x <= 311;
}

// What the editor shows after `keys` when the palette file "EXPECTED" holding `palette` is
// loaded in their place, at the end of `before` and ahead of `after`.
std::vector<uint8_t> ScreenAfterLoading(const Bytes& palette, const std::string& before,
                                        const std::string& after) {
    WriteWholeFile("EXPECTED", palette);
    RunKeys(before + "lEXPECTED<Enter>" + after);
    EXPECT_EQ(Dac(), palette);
    return ScreenSnapshot();
}

// The value that entry `index` of a ramp from (first, a) to (last, b) must get: the point
// on the line rounded to nearest, halves up, computed apart from the editor's integers.
// A true half is exact in a double; anything else lies at least 1/510 away from one.
int RampOracle(int first, int a, int last, int b, int index) {
    if (first == last)
        return a;
    const double exact = a + double(b - a) * (index - first) / (last - first);
    return int(std::floor(exact + 0.5));
}

class PaletteEditing : public InTempDirectory {};

// After the keys `before` and then `key`, just run: the palette is `expected`, with no beep,
// the current colour and its readout as they were, the screen that loading `expected` from
// a file gives, and a palette saved then holds exactly `expected`.
void ExpectPaletteKeyGave(const std::string& before, const std::string& key, int current,
                          const Bytes& expected) {
    EXPECT_EQ(Dac(), expected);
    EXPECT_EQ(BeepCount(), 0);
    EXPECT_EQ(editor.currentColour, current);
    EXPECT_EQ(TextAt(20, 24, 16), ColourReadoutFor(current));
    const std::vector<uint8_t> screen = ScreenSnapshot();
    EXPECT_TRUE(screen == ScreenAfterLoading(expected, before, ""));
    RunKeys(before + key + "sSAVED<Enter>");
    EXPECT_EQ(ReadWholeFile("SAVED"), expected);
}

TEST_F(PaletteEditing, EachComponentKeyStepsOneComponentOfTheCurrentColourByOne) {
    std::mt19937 random(16);
    for (int trial = 0; trial < 300; ++trial) {
        const Bytes start = RandomPalette(random);
        const int colour = int(random() % 256);
        const ComponentKey& key = ComponentKeys[random() % 6];
        const std::string mode = trial % 2 ? "e" : "";
        const size_t changed = size_t(3 * colour + key.component);
        WriteWholeFile("START", start);
        const std::string before = "lSTART<Enter>" + SelectColour(colour) + mode;
        SCOPED_TRACE(before + key.key);

        RunKeys(before);
        const std::vector<uint8_t> screenBefore = ScreenSnapshot();
        RunKeys(before + key.key);

        Bytes expected = start;
        const int value = start[changed] + key.step;
        const bool atLimit = value < 0 || value > 63;
        if (!atLimit)
            expected[changed] = uint8_t(value);
        EXPECT_EQ(Dac(), expected);
        EXPECT_EQ(BeepCount(), atLimit ? 1 : 0);
        EXPECT_EQ(TextAt(20, 24, 16), ColourReadoutFor(colour));
        // The pixels are not touched: the palette recolours them. Only the readout's text
        // changes, and only when a component did.
        const std::vector<uint8_t> screen = ScreenSnapshot();
        for (size_t i = 0; i < screen.size(); ++i)
            if (screen[i] != screenBefore[i]) {
                ASSERT_TRUE(InReadout(i) && !atLimit) << "pixel " << i << " changed";
            }
        const std::vector<uint8_t> loaded =
            ScreenAfterLoading(expected, "lSTART<Enter>" + SelectColour(colour), mode);
        EXPECT_TRUE(screen == loaded) << "the screen differs from a load of the edited palette";

        RunKeys(before + key.key + "csSAVED<Enter>");
        EXPECT_EQ(ReadWholeFile("SAVED"), expected);
    }
}

TEST_F(PaletteEditing, HeldKeysWalkAComponentToItsLimitAndBeepPastIt) {
    Bytes start(768, 30);
    start[3 * 200 + 0] = 60;
    start[3 * 200 + 1] = 2;
    start[3 * 200 + 2] = 40;
    WriteWholeFile("START", start);
    const std::string prefix = "lSTART<Enter>" + SelectColour(200);
    const struct {
        std::string keys;
        int red, green, blue, beeps;
    } cases[] = {
        {Repeat("<Ins>", 3), 63, 2, 40, 0},
        {Repeat("<Ins>", 10), 63, 2, 40, 7},
        {Repeat("<End>", 5), 60, 0, 40, 3},
        {Repeat("<PgUp>", 30) + Repeat("<PgDn>", 70), 60, 2, 0, 7 + 7},
        {Repeat("<Del>", 61) + "<Home>e<Ins>", 1, 3, 40, 1},
        {"<Ins><Del><Home><End><PgUp><PgDn>", 60, 2, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        RunKeys(prefix + c.keys);
        Bytes expected = start;
        expected[600] = uint8_t(c.red);
        expected[601] = uint8_t(c.green);
        expected[602] = uint8_t(c.blue);
        EXPECT_EQ(Dac(), expected);
        EXPECT_EQ(BeepCount(), c.beeps);
        EXPECT_EQ(TextAt(20, 24, 16), ColourReadoutFor(200));
    }
}

TEST_F(PaletteEditing, TheReadoutShowsTheNewComponents) {
    // Colour 40 is 63, 0, 0 in the default palette.
    RunKeys(SelectColour(40) + "<Del><Home><Home><PgUp>");
    EXPECT_EQ(TextAt(20, 24, 16), " 40, 62, 2, 1   ");
}

TEST_F(PaletteEditing, F5CopiesTheCurrentColourToTheEntryUnderThePaletteCursor) {
    std::mt19937 random(5);
    const std::pair<int, int> ends[] = {{10, 20}, {20, 10},   {7, 7}, {0, 255},  {255, 0},
                                        {0, 0},   {255, 255}, {3, 4}, {128, 127}};
    for (const auto& [current, target] : ends) {
        const Bytes start = RandomPalette(random);
        WriteWholeFile("START", start);
        const std::string before =
            "lSTART<Enter>" + SelectColour(current) + PaletteCursorTo(target);
        SCOPED_TRACE(before);
        RunKeys(before + "<F5>");
        Bytes expected = start;
        for (int i = 0; i < 3; ++i)
            expected[size_t(3 * target + i)] = start[size_t(3 * current + i)];
        ExpectPaletteKeyGave(before, "<F5>", current, expected);
    }
}

TEST_F(PaletteEditing, F6SpreadsARampBetweenTheCurrentColourAndTheEntryUnderThePaletteCursor) {
    std::mt19937 random(6);
    std::vector<std::pair<int, int>> ends = {{10, 20}, {20, 10},   {7, 7},     {0, 255},
                                             {255, 0}, {0, 0},     {255, 255}, {3, 4},
                                             {4, 3},   {100, 102}, {0, 1},     {254, 255}};
    for (int i = 0; i < 8; ++i)
        ends.emplace_back(int(random() % 256), int(random() % 256));
    for (const auto& [current, target] : ends) {
        const Bytes start = RandomPalette(random);
        WriteWholeFile("START", start);
        const std::string before =
            "lSTART<Enter>" + SelectColour(current) + PaletteCursorTo(target);
        SCOPED_TRACE(before);
        RunKeys(before + "<F6>");
        const int low = std::min(current, target), high = std::max(current, target);
        Bytes expected = start;
        for (int entry = low; entry <= high; ++entry)
            for (int i = 0; i < 3; ++i)
                expected[size_t(3 * entry + i)] = uint8_t(RampOracle(
                    low, start[size_t(3 * low + i)], high, start[size_t(3 * high + i)], entry));
        ExpectPaletteKeyGave(before, "<F6>", current, expected);
    }
}

TEST_F(PaletteEditing, RampHalvesRoundUpWhicheverEndIsHigher) {
    // Entries 8 to 12 (n = 4) from red 0 to 2: 0, 0.5, 1, 1.5, 2; and entries 16 to 18
    // from 1 to 0 and back: the middle is 0.5 both ways.
    const struct {
        int low, lowRed, high, highRed;
        std::vector<int> reds;
    } cases[] = {
        {8, 0, 12, 2, {0, 1, 1, 2, 2}},
        {8, 2, 12, 0, {2, 2, 1, 1, 0}},
        {16, 1, 18, 0, {1, 1, 0}},
        {16, 0, 18, 1, {0, 1, 1}},
        {0, 0, 255, 63, {}},
    };
    for (const auto& c : cases) {
        for (const bool fromLow : {true, false}) {
            Bytes start(768, 0);
            start[size_t(3 * c.low)] = uint8_t(c.lowRed);
            start[size_t(3 * c.high)] = uint8_t(c.highRed);
            WriteWholeFile("START", start);
            const int current = fromLow ? c.low : c.high, target = fromLow ? c.high : c.low;
            RunKeys("lSTART<Enter>" + SelectColour(current) + PaletteCursorTo(target) + "<F6>");
            SCOPED_TRACE(std::to_string(current) + " to " + std::to_string(target));
            for (size_t t = 0; t < c.reds.size(); ++t)
                EXPECT_EQ(DacEntries()[3 * (size_t(c.low) + t)], c.reds[t])
                    << "entry " << c.low + t;
            if (c.low == 0 && c.high == 255) {
                for (int t = 0; t < 256; ++t)
                    EXPECT_EQ(DacEntries()[size_t(3 * t)],
                              RampOracle(0, c.lowRed, 255, c.highRed, t))
                        << t;
            }
        }
    }
}

TEST_F(PaletteEditing, F5AndF6DoNothingInEditMode) {
    std::mt19937 random(56);
    const Bytes start = RandomPalette(random);
    WriteWholeFile("START", start);
    const std::string before = "lSTART<Enter>" + SelectColour(9) + PaletteCursorTo(90) + "e";
    RunKeys(before);
    const std::vector<uint8_t> screen = ScreenSnapshot();
    RunKeys(before + "<F5><F6>");
    EXPECT_EQ(Dac(), start);
    EXPECT_TRUE(ScreenSnapshot() == screen);
    EXPECT_EQ(BeepCount(), 0);
}

TEST_F(PaletteEditing, TheKeysDoNothingInsideTheShapeTools) {
    const std::string keys = "<Ins><Del><Home><End><PgUp><PgDn><F5><F6><PgUp>";
    // Each still running when the keys come: line, box, filled box, circle, in both modes.
    const std::string tools[] = {"a", "ea", "ab", "a<Right>f", "b", "eb", "b++f"};
    for (const std::string& tool : tools) {
        for (const std::string end : {"<Enter>", "<Esc>"}) {
            SCOPED_TRACE(tool + " ... " + end);
            const std::string before = SelectColour(40) + PaletteCursorTo(60) + tool;
            RunKeys(before + end);
            const std::vector<uint8_t> screen = ScreenSnapshot();
            RunKeys(before + keys + end);
            EXPECT_EQ(Dac(), Bytes(DefaultPalette().begin(), DefaultPalette().end()));
            EXPECT_TRUE(ScreenSnapshot() == screen);
            EXPECT_EQ(BeepCount(), 0);
            // Back in the main loop they act again.
            RunKeys(before + keys + end + "<Del>");
            EXPECT_EQ(DacEntries()[120], 62);
        }
    }
}

TEST_F(PaletteEditing, AtTheNamePromptTheKeysKeepTheirLineEditingMeaning) {
    std::mt19937 random(61);
    const Bytes named = RandomPalette(random);
    WriteWholeFile("ABCD", named);
    // "BXC", Left twice, Del removes the X; Home, Ins (insert on) and "A" put A in front;
    // End, then "D" at the end: ABCD. PgUp and PgDn beep and change nothing, F5 and F6
    // are quietly ignored.
    RunKeys(SelectColour(7) + "lBXC<Left><Left><Del><Home><Ins>A<End><PgUp><PgDn><F5><F6>D<Enter>");
    EXPECT_EQ(Dac(), named);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));

    // The same at the picture prompt of edit mode; the palette stays the default one.
    RunKeys("esBXC<Left><Left><Del><Home><Ins>A<End><PgUp><PgDn>D<Enter>");
    const Bytes saved = ReadWholeFile("ABCD");
    ASSERT_EQ(saved.size(), 768u) << "the picture goes over the start of the palette file";
    EXPECT_EQ(saved[0], 20);
    EXPECT_EQ(saved[2], 20);
    EXPECT_EQ(Dac(), Bytes(DefaultPalette().begin(), DefaultPalette().end()));
}

TEST_F(PaletteEditing, AWaitingMessageOrTheQuitPromptTakesTheKeyFirst) {
    const Bytes defaults(DefaultPalette().begin(), DefaultPalette().end());
    // The Ins dismisses "File not found"; the Del is dropped by the quit prompt.
    RunKeys(SelectColour(3) + "lMISSING<Enter><Ins>x<Del>n");
    EXPECT_EQ(Dac(), defaults);
    EXPECT_EQ(TextAt(19, 2, 30), std::string(30, ' '));
    RunKeys(SelectColour(3) + "lMISSING<Enter><Ins>x<Del>n<PgUp>");
    Bytes expected = defaults;
    expected[11] = uint8_t(expected[11] + 1);
    EXPECT_EQ(Dac(), expected);
}

} // namespace
