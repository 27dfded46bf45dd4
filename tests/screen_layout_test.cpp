// The fixed screen at start-up, pixel by pixel and cell by cell, and the command panels.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor_harness.h"
#include "platform/screen.h"
#include "shell/editor_state.h"
#include "shell/screen_layout.h"
#include "view_checks.h"

namespace {

// One run of label text: '^' in `hotkeys` marks a character in the hotkey colour.
struct TextRun {
    int row;
    int column;
    std::string text;
    std::string hotkeys;
};

const std::vector<TextRun> startupText = {
    {1, 12, "20x20 Tesselcraft", ""},
    {3, 28, "Tools: ", ""},
    {5, 28, "[ ] Dropper", "    ^"},
    {6, 28, "[ ] Replace", "    ^"},
    {7, 28, "[X] Draw", "       ^"},
    {7, 17, "0, 0, 0    ", ""},
    {9, 17, "X Color     A Line   ", "  ^         ^"},
    {10, 17, "  Edit tile B Circle  ", "  ^         ^"},
    {12, 19, "TAB Toggle", "^^^"},
    {14, 19, "Exit", " ^"},
    {17, 2, "Palette:", ""},
    {18, 2, "Load Save Invert      ", "^    ^    ^"},
    {17, 24, "M, N", "^  ^"},
    {18, 24, "Color +, -", ""},
    {19, 2, std::string(30, ' '), ""},
    {20, 24, " 0, 0, 0, 0     ", ""},
};

void ExpectText(const TextRun& run) {
    EXPECT_EQ(TextAt(run.row, run.column, int(run.text.size())), run.text)
        << "row " << run.row << ", column " << run.column;
    for (size_t i = 0; i < run.text.size(); ++i) {
        const int column = run.column + int(i);
        const bool hotkey = i < run.hotkeys.size() && run.hotkeys[i] == '^';
        const int want = run.text[i] == ' ' ? -1 : hotkey ? 9 : 15;
        EXPECT_EQ(TextColourAt(run.row, column), want)
            << "row " << run.row << ", column " << column << " '" << run.text[i] << "'";
    }
}

bool OnOutline(int x, int y, int left, int top, int right, int bottom) {
    const bool inX = x >= left && x <= right, inY = y >= top && y <= bottom;
    return (inX && (y == top || y == bottom)) || (inY && (x == left || x == right));
}

// The graphics of the start-up screen, later parts drawn over earlier ones.
int ExpectedGraphic(int x, int y) {
    if (OnOutline(x, y, 20, 20, 25, 25) || OnOutline(x, y, 4, 154, 9, 159))
        return 40; // both cursor boxes at (0, 0)
    if (y == 58 && x >= 216 && x <= 318)
        return 40;
    if (y == 59 && x >= 217 && x <= 318)
        return 4;
    if (OnOutline(x, y, 2, 11, 318, 198))
        return 4;
    if (OnOutline(x, y, 1, 10, 319, 199))
        return 40;
    if (OnOutline(x, y, 123, 21, 144, 42))
        return 19;
    if (x >= 20 && x <= 120 && y >= 20 && y <= 120 && ((x - 20) % 5 == 0 || (y - 20) % 5 == 0))
        return 19;
    if (x >= 5 && x <= 163 && y >= 155 && y <= 193 && (x - 5) % 5 != 4 && (y - 155) % 5 != 4)
        return 8 * ((x - 5) / 5) + (y - 155) / 5;
    return 0; // the blank tile in both views, the ColourSwatch in colour 0, the background
}

class StartupScreen : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(RunKeys(""), RunOutcome::Idle); }
};

} // namespace

TEST_F(StartupScreen, EveryLabelAtItsPlaceInItsColours) {
    for (const TextRun& run : startupText)
        ExpectText(run);
}

// Every pixel outside the cells that hold label text is exactly the drawn geometry.
TEST_F(StartupScreen, GraphicsMatchTheLayoutPixelForPixel) {
    std::set<std::pair<int, int>> textCells;
    for (const TextRun& run : startupText)
        for (size_t i = 0; i < run.text.size(); ++i)
            textCells.insert({run.row, run.column + int(i)});
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            if (textCells.count({y / 8 + 1, x / 8 + 1}))
                continue;
            if (ScreenPixel(x, y) != ExpectedGraphic(x, y) && ++wrong <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(ScreenPixel(x, y))
                              << ", not " << ExpectedGraphic(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(StartupScreen, SwatchesAndCursorBoxesAtTheirCorners) {
    EXPECT_EQ(ScreenPixel(160, 190), 255);
    EXPECT_EQ(ScreenPixel(163, 193), 255);
    EXPECT_EQ(ScreenPixel(20, 180), 29);
    EXPECT_EQ(ScreenPixel(23, 183), 29);
    EXPECT_TRUE(GridLinesShowCursorAt(0, 0));
    EXPECT_TRUE(PaletteGridShowsCursorAt(0, 0));
}

TEST_F(StartupScreen, DrawingItAgainChangesNothing) {
    const std::vector<uint8_t> once = ScreenSnapshot();
    DrawScreen();
    EXPECT_EQ(ScreenSnapshot(), once);
    EXPECT_EQ(TextColour(), 15);
}

TEST_F(StartupScreen, DrawScreenKeepsTheTileViewsAndShowsTheToolInForce) {
    SetPixel(130, 30, 77);
    DrawLine(21, 21, 24, 24, 88, FilledBox);
    editor.pixelTool = Dropper;
    DrawScreen();
    EXPECT_EQ(ScreenPixel(130, 30), 77);
    EXPECT_EQ(ScreenPixel(22, 22), 88);
    EXPECT_EQ(TextAt(5, 28, 11), "[X] Dropper");
    EXPECT_EQ(TextAt(7, 28, 8), "[ ] Draw");
}

TEST(PrintCentred, HalfColumnsGoToTheEvenNeighbour) {
    const struct {
        std::string text;
        int column;
    } cases[] = {{"20x20 Tesselcraft", 12}, {"abc", 18}, {"a", 20}, {"ab", 19}, {"abcde", 18}};
    for (const auto& c : cases) {
        RunKeys("");
        PrintCentred(3, 9, c.text);
        EXPECT_EQ(TextAt(3, c.column, int(c.text.size())), c.text) << c.text;
        EXPECT_EQ(TextColourAt(3, c.column), 9) << c.text;
        EXPECT_EQ(TextColour(), 9) << "the given colour stays in force";
    }
}

// Whatever stood in the command panel before, only the new panel's characters remain.
TEST(CommandPanel, EachPanelReplacesTheOneBefore) {
    struct Panel {
        void (*show)();
        std::string row17, row18, hotkeys18;
    };
    const Panel palette{ShowPaletteCommands, "Palette:", "Load Save Invert      ", "^    ^    ^"};
    const Panel picture{ShowPictureCommands, "Picture:", "Load Save Invert      ", "^    ^    ^"};
    const Panel line{ShowLineCommands, "Line:   ", "Switch Endpoint Invert", "^               ^"};
    const Panel circle{ShowCircleCommands, "Circle: ", "Invert                ", "^"};
    const std::pair<Panel, Panel> changes[] = {
        {palette, picture}, {picture, palette}, {picture, line},   {line, picture},
        {line, palette},    {picture, circle},  {circle, picture}, {palette, circle},
    };
    for (const auto& [before, after] : changes) {
        RunKeys("");
        before.show();
        after.show();
        SCOPED_TRACE(before.row17 + " then " + after.row17);
        ExpectText({17, 2, after.row17 + std::string(14, ' '), ""});
        ExpectText({18, 2, after.row18, after.hotkeys18});
        EXPECT_EQ(TextColour(), 15);
    }
}

TEST(CommandPanel, ModeMarksFollowTheMode) {
    const struct {
        const char* keys;
        const char* marks; // column 17 of rows 9 and 10
        const char* title;
    } cases[] = {
        {"", "X ", "Palette:"},      {"e", " X", "Picture:"},          {"E", " X", "Picture:"},
        {"<Tab>", " X", "Picture:"}, {"<Tab><Tab>", "X ", "Palette:"}, {"ec", "X ", "Palette:"},
    };
    for (const auto& c : cases) {
        RunKeys(c.keys);
        EXPECT_EQ(TextAt(9, 17, 1) + TextAt(10, 17, 1), c.marks) << c.keys;
        EXPECT_EQ(TextAt(17, 2, 8), c.title) << c.keys;
    }
}

TEST(CommandPanel, EditCommandsFollowThePanelKind) {
    const struct {
        int16_t panelKind;
        const char* title;
    } cases[] = {{PicturePanel, "Picture:"}, {LinePanel, "Line:   "}, {CirclePanel, "Circle: "}};
    for (const auto& c : cases) {
        RunKeys("");
        editor.panelKind = c.panelKind;
        ShowEditCommands();
        EXPECT_EQ(TextAt(9, 17, 1) + TextAt(10, 17, 1), " X") << c.title;
        EXPECT_EQ(TextAt(17, 2, 8), c.title);
    }
}

// A shape tool writes its own labels over the tool list and the shape list; the screen
// drawn when it ends must leave none of them readable.
TEST(DrawScreen, CoversTheShapeToolsLabels) {
    const struct {
        int row, column;
        const char* text;
    } lineLabels[] = {{9, 29, "RET Apply"},   {10, 29, "ESC Cancel"}, {3, 28, "Line: "},
                      {5, 28, "[X] Box    "}, {6, 28, "[X] Fill   "}, {7, 28, "        "}},
      circleLabels[] = {{9, 29, "RET Apply"},   {10, 29, "ESC Cancel"}, {3, 28, "Circle:"},
                        {5, 28, "[X] Fill   "}, {6, 28, "+Larger    "}, {7, 28, "-Smaller"}};
    for (const auto* labels : {lineLabels, circleLabels}) {
        RunKeys("");
        for (int i = 0; i < 6; ++i) {
            Locate(labels[i].row, labels[i].column);
            PrintText(labels[i].text, false);
        }
        DrawScreen();
        EXPECT_EQ(TextAt(3, 28, 11), "Tools:     ");
        EXPECT_EQ(TextAt(5, 28, 11), "[ ] Dropper");
        EXPECT_EQ(TextAt(6, 28, 11), "[ ] Replace");
        EXPECT_EQ(TextAt(7, 28, 11), "[X] Draw   ");
        EXPECT_EQ(TextAt(9, 29, 10), "A Line    ");
        EXPECT_EQ(TextAt(10, 29, 10), "B Circle  ");
    }
}
