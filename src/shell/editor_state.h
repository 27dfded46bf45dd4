#pragma once
// The one record of editor state. Every routine reads and writes it directly.
#include <cstdint>
#include <string>

struct GridPoint {
    int16_t x;
    int16_t y;
};

// Flags hold -1 for on and 0 for off.
constexpr int16_t On = -1;
constexpr int16_t Off = 0;

// mode
constexpr int16_t PaletteMode = 1;
constexpr int16_t EditMode = 2;
// pixelTool
constexpr int16_t Dropper = 1;
constexpr int16_t Replace = 2;
constexpr int16_t Draw = 3;
// panelKind
constexpr int16_t PicturePanel = 0;
constexpr int16_t LinePanel = 1;
constexpr int16_t CirclePanel = 2;
// repeatLayout: the repeat that drawing goes through, in the order T steps it.
constexpr int16_t NoRepeat = 0;
constexpr int16_t GridRepeat = 1;
constexpr int16_t BrickRepeat = 2;
constexpr int16_t HalfDropRepeat = 3;
constexpr int16_t MirrorRepeat = 4;
// symmetry: the mirror images every drawing gets, in the order K steps it.
constexpr int16_t NoSymmetry = 0;
constexpr int16_t LeftRightSymmetry = 1;
constexpr int16_t TopBottomSymmetry = 2;
constexpr int16_t FourWaySymmetry = 3;
constexpr int16_t EightWaySymmetry = 4;

// A 20x20 pixel block held as 16-bit words: width, height, then the pixels two to a word.
constexpr int TileSize = 20;
constexpr int TileWords = 202;

// A range of palette entries whose colours the screen rotates, `rate` steps a second, from
// `first` towards `last`: at each step every entry shows the colour of the one before it
// and `first` shows that of `last`. The palette itself never changes.
struct CycleRange {
    int16_t first;
    int16_t last;
    int16_t rate;
    bool operator==(const CycleRange&) const = default;
};
constexpr int MaxCycleRanges = 4;
// The ranges of the palette. Entries past `count` are all zero, so that equal sets are
// equal bytes too.
struct CycleRanges {
    int16_t count;
    CycleRange range[MaxCycleRanges];
    bool operator==(const CycleRanges&) const = default;
};

struct EditorState {
    GridPoint lineStart;
    GridPoint lineEnd;
    int16_t boxOption;
    int16_t fillOption;
    GridPoint circleCentre;
    int16_t circleFill;
    int16_t circleRadius;
    int16_t hotkeyColour;
    int16_t textColour;
    int16_t paletteCol;
    int16_t paletteRow;
    GridPoint cursor;
    int16_t mode;
    int16_t pixelTool;
    int16_t panelKind;
    int16_t currentColour;
    uint16_t Tile[TileWords];
    std::string lastKey;
    int16_t shapeDone;
    int16_t repeatLayout;
    int16_t symmetry;
    // The brush, a rectangle of pixels carried from tile to tile: 0 by 0 while there is
    // none. Its pixels row by row, brushWidth to a row, and zero past them.
    int16_t brushWidth;
    int16_t brushHeight;
    uint8_t brushPixels[TileSize * TileSize];
    // Colour cycling: the palette's ranges, which belong to the palette as its colours do,
    // and whether the screen shows them standing still.
    CycleRanges cycleRanges;
    int16_t cyclingPaused;
};

extern EditorState editor;
