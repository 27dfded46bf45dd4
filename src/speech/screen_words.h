#pragma once
// What the screen shows, in the pieces that are spoken: read from the characters of its text
// cells, and where it shows something only as graphics, from the state it is drawn from.
#include <optional>
#include <string>
#include <vector>

#include "platform/prompt.h"

// A palette entry and its components, as the DAC holds them.
struct ColourWords {
    int index, red, green, blue;
};

// A cursor's position and the colour under it.
struct CursorWords {
    int x, y;
    ColourWords colour;
};

struct ShapeOption {
    std::string name; // as the tool list shows it: "Box", "Fill"
    bool on;
};

// The tool list: the pixel tools with the one in force marked, or a shape tool's options.
// The heading of the tool list while it lists the pixel tools.
inline const std::string PixelToolList = "Tools";

struct ToolWords {
    std::string list;      // its heading without the colon: "Tools", "Line", "Circle"
    std::string pixelTool; // the marked pixel tool, under "Tools"
    std::vector<ShapeOption> options;
    int radius = -1;  // the circle tool's radius, which only its preview shows
    std::string size; // the grab tool's rectangle, "7x5"
};

constexpr int MessageRow = 19;
constexpr int FirstLowerRow = 20;

struct ScreenWords {
    std::string title;
    std::string mode; // "Palette mode", "Edit mode", or "" when neither is marked
    std::optional<ToolWords> tools;
    std::optional<CursorWords> tileCursor; // from the cursor readout
    CursorWords paletteCursor;
    std::optional<ColourWords> currentColour; // from the colour readout
    std::string repeat, symmetry;             // the layout's name, "" while none shows
    // The brush's size, "" while none shows; nothing while a name prompt holds the rows.
    std::optional<std::string> brush;
    // The cycling cells' state, "2 running" or "2 paused", "" while there is no range; none
    // while a prompt shows, whose long names reach their rows, or other text stands there.
    std::optional<std::string> cycling;
    std::optional<PromptOnScreen> prompt;
    std::string message; // the message row while no line is typed: a question or a failure
    // The rows below the message row from FirstLowerRow on, outside the colour readout and
    // the prompt: where "Redo from start" and the end of the program's report show.
    std::vector<std::string> lowerRows;
};

ScreenWords ReadScreenWords();

std::string Trimmed(const std::string& text);
