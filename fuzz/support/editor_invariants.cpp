#include "support/editor_invariants.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>
#include <string_view>

#include "brush/brush.h"
#include "cycling/cycle_rule.h"
#include "history/history.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "platform/script/script_host.h"
#include "platform/text_shadow.h"
#include "platform/video.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "shell/seamless_keys.h"
#include "speech/speech.h"
#include "support/scratch_directory.h"
#include "tile/plane_fold.h"

namespace {

constexpr int CursorColour = 40;
constexpr int GridLineColour = 19;
constexpr int GapColour = 0;

int watchedDescriptors;

int Pixel(int x, int y) {
    return FrameBuffer[y * ScreenWidth + x];
}

uint8_t TileByte(int x, int y) {
    return reinterpret_cast<const uint8_t*>(editor.Tile)[4 + TileSize * y + x];
}

void CheckRange(const char* field, int value, int low, int high) {
    if (value < low || value > high)
        InvariantBroken("%s is %d, outside %d-%d", field, value, low, high);
}

// A screen region as it must look: rows of expected pixels, compared a row at a time.
constexpr int GridLeft = 20, GridTop = 20, GridSide = 101;
constexpr uint16_t Unchecked = 0x100;
constexpr int PaletteLeft = 4, PaletteTop = 154, PaletteWidth = 161, PaletteHeight = 41;

template <int Width, int Height> struct Region {
    uint16_t pixels[Height][Width]; // Unchecked marks the pixels checked elsewhere
};

void DrawOutline(uint16_t* pixels, int width, int left, int top) {
    for (int i = 0; i <= 5; ++i) {
        pixels[top * width + left + i] = CursorColour;
        pixels[(top + 5) * width + left + i] = CursorColour;
        pixels[(top + i) * width + left] = CursorColour;
        pixels[(top + i) * width + left + 5] = CursorColour;
    }
}

template <int Width, int Height>
void CheckRegion(const Region<Width, Height>& want, int left, int top, const char* what) {
    for (int y = 0; y < Height; ++y) {
        const uint8_t* row = FrameBuffer + (top + y) * ScreenWidth + left;
        for (int x = 0; x < Width; ++x)
            if (row[x] != want.pixels[y][x] && want.pixels[y][x] != Unchecked)
                InvariantBroken("%s pixel (%d, %d) is %d, not %d", what, left + x, top + y, row[x],
                                want.pixels[y][x]);
    }
}

// The ZoomGrid's lines are 19 but for the one outline of the cell under the tile cursor;
// the cells' insides are checked against the PreviewArea.
void CheckTileCursorOutline() {
    static Region<GridSide, GridSide> want;
    for (int y = 0; y < GridSide; ++y)
        for (int x = 0; x < GridSide; ++x)
            want.pixels[y][x] = x % 5 == 0 || y % 5 == 0 ? GridLineColour : Unchecked;
    DrawOutline(&want.pixels[0][0], GridSide, 5 * editor.cursor.x, 5 * editor.cursor.y);
    CheckRegion(want, GridLeft, GridTop, "grid line");
}

// The gaps between the palette swatches are 0 but for the one outline of the swatch under
// the palette cursor; the swatches show their colours, 8c + r.
void CheckPaletteCursorOutline() {
    static Region<PaletteWidth, PaletteHeight> want;
    for (int y = 0; y < PaletteHeight; ++y)
        for (int x = 0; x < PaletteWidth; ++x) {
            const bool gap = x % 5 == 0 || y % 5 == 0;
            want.pixels[y][x] = gap ? GapColour : uint16_t(8 * ((x - 1) / 5) + (y - 1) / 5);
        }
    DrawOutline(&want.pixels[0][0], PaletteWidth, 5 * editor.paletteCol, 5 * editor.paletteRow);
    CheckRegion(want, PaletteLeft, PaletteTop, "palette");
}

// Both views show the Tile: the PreviewArea at actual size, every ZoomGrid cell the
// PreviewArea pixel it magnifies.
void CheckTileViews() {
    for (int ty = 0; ty < TileSize; ++ty)
        for (int tx = 0; tx < TileSize; ++tx) {
            const int shown = Pixel(124 + tx, 22 + ty);
            if (shown != TileByte(tx, ty))
                InvariantBroken("preview pixel (%d, %d) is %d, the Tile holds %d", tx, ty, shown,
                                TileByte(tx, ty));
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    if (Pixel(21 + 5 * tx + dx, 21 + 5 * ty + dy) != shown)
                        InvariantBroken("zoom cell (%d, %d) has %d at (%d, %d), preview shows %d",
                                        tx, ty, Pixel(21 + 5 * tx + dx, 21 + 5 * ty + dy), dx, dy,
                                        shown);
        }
}

// The characters kept beside the text grid are what the screen shows: each kept character
// is the glyph in its cell, and a cell that shows a letter or a digit has it kept. (Other
// shapes are left alone: a cell of graphics may happen to look like a sign.) Reading the
// whole screen back is slow beside the other checks, so it is done at every eighth rest (a
// character kept wrong stays wrong until its cell is written again), and the whole state
// is put in words from the same screen.
void CheckTextShadow() {
    static unsigned rests;
    if (rests++ % 8 != 0)
        return;
    static char kept[TextRows][TextColumns];
    std::memcpy(kept, TextShadow, sizeof kept);
    ReadTextShadowFromScreen();
    for (int row = 0; row < TextRows; ++row)
        for (int column = 0; column < TextColumns; ++column) {
            const char shown = TextShadow[row][column];
            const char held = kept[row][column];
            if (held == shown || (held == ' ' && !std::isalnum(static_cast<unsigned char>(shown))))
                continue;
            std::memcpy(TextShadow, kept, sizeof kept);
            InvariantBroken("text cell at row %d, column %d keeps '%c', the screen shows '%c'",
                            row + 1, column + 1, held, shown);
        }
    std::memcpy(TextShadow, kept, sizeof kept);
    WholeStateInWords();
}

// The cells from column 29 of a text row hold the text, the first `hotkeys` characters in
// the hotkey colour and the rest in the text colour.
void CheckTextCells(int row, std::string_view text, size_t hotkeys, const char* what) {
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = GlyphFor(static_cast<unsigned char>(text[i]));
        const int colour = i < hotkeys ? editor.hotkeyColour : editor.textColour;
        const int left = 8 * (28 + int(i)), top = 8 * (row - 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int want = glyph[size_t(y)] & (0x80 >> x) ? colour : 0;
                if (Pixel(left + x, top + y) != want)
                    InvariantBroken("%s: cell %d of row %d has %d at (%d, %d), not %d", what,
                                    29 + int(i), row, Pixel(left + x, top + y), x, y, want);
            }
    }
}

// The repeat and the symmetry show under the mode list while they are on, blanks otherwise.
void CheckSettingCells() {
    const auto check = [](int row, std::string_view label, std::string_view name,
                          const char* what) {
        std::string padded(name);
        padded.resize(10, ' ');
        CheckTextCells(row, name.empty() ? "          " : label, name.empty() ? 0 : 1, what);
        CheckTextCells(row + 1, padded, 0, what);
    };
    check(13, "T Repeat  ", RepeatName(editor.repeatLayout), "the repeat");
    check(15, "K Symmetry", SymmetryName(editor.symmetry), "the symmetry");
    check(21, "G Brush   ", BrushSizeName(), "the brush");
    // The ranges' count and whether they run, under the colour keys, "F9" as the hotkey.
    const int ranges = editor.cycleRanges.count;
    std::string state =
        ranges ? std::to_string(ranges) + (editor.cyclingPaused ? " paused" : " running") : "";
    state.resize(10, ' ');
    CheckTextCells(23, ranges ? "F9 Cycling" : "          ", ranges ? 2 : 0, "the cycling");
    CheckTextCells(24, state, 0, "the cycling");
}

// The brush is 0 by 0 or 1 to 20 each way, and holds zeros past its own pixels.
void CheckBrush() {
    CheckRange("brushWidth", editor.brushWidth, 0, TileSize);
    CheckRange("brushHeight", editor.brushHeight, 0, TileSize);
    if ((editor.brushWidth == 0) != (editor.brushHeight == 0))
        InvariantBroken("the brush is %d by %d", editor.brushWidth, editor.brushHeight);
    for (int i = editor.brushWidth * editor.brushHeight; i < TileSize * TileSize; ++i)
        if (editor.brushPixels[i] != 0)
            InvariantBroken("brush byte %d, past its %d by %d pixels, is %d", i, editor.brushWidth,
                            editor.brushHeight, editor.brushPixels[i]);
}

bool SamePoint(GridPoint p, int x, int y) {
    return p.x == x && p.y == y;
}

// The line tool's tile cursor stands on the tile pixel that one of its endpoints shows;
// with no repeat that is the endpoint itself.
void CheckLineToolCursor() {
    for (const GridPoint endpoint : {editor.lineStart, editor.lineEnd}) {
        TilePixel shown;
        if (TileOfPlanePixel(endpoint.x, endpoint.y, shown) &&
            SamePoint(editor.cursor, shown.x, shown.y))
            return;
    }
    InvariantBroken("in the line tool the cursor (%d, %d) stands on neither endpoint, (%d, %d) "
                    "and (%d, %d)",
                    editor.cursor.x, editor.cursor.y, editor.lineStart.x, editor.lineStart.y,
                    editor.lineEnd.x, editor.lineEnd.y);
}

void CheckEveryPoll() {
    CheckStateInvariants();
    // The words come from any screen the editor polls on, a prompt's or a question's too;
    // taken at every fourth poll, as a host that rests between a few keys takes them.
    static unsigned polls;
    if (polls++ % 4 == 0)
        SpokenChanges();
    if (mainLoopPolling)
        CheckRestingEditor(watchedDescriptors);
}

} // namespace

void InvariantBroken(const char* format, ...) {
    std::fprintf(stderr, "\ninvariant broken: ");
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "\n");
    std::abort();
}

void CheckStateInvariants() {
    CheckRange("cursor.x", editor.cursor.x, 0, 19);
    CheckRange("cursor.y", editor.cursor.y, 0, 19);
    CheckRange("paletteCol", editor.paletteCol, 0, 31);
    CheckRange("paletteRow", editor.paletteRow, 0, 7);
    CheckRange("currentColour", editor.currentColour, 0, 255);
    if (editor.circleRadius < 0)
        InvariantBroken("circleRadius is %d", editor.circleRadius);
    if (editor.Tile[0] != TileSize || editor.Tile[1] != TileSize)
        InvariantBroken("the Tile's header is %u by %u", editor.Tile[0], editor.Tile[1]);
    if (editor.mode != PaletteMode && editor.mode != EditMode)
        InvariantBroken("mode is %d", editor.mode);
    if (editor.pixelTool != Dropper && editor.pixelTool != Replace && editor.pixelTool != Draw)
        InvariantBroken("pixelTool is %d", editor.pixelTool);
    if (editor.panelKind != PicturePanel && editor.panelKind != LinePanel &&
        editor.panelKind != CirclePanel)
        InvariantBroken("panelKind is %d", editor.panelKind);
    if (editor.hotkeyColour != 9 || editor.textColour != 15)
        InvariantBroken("label colours are %d and %d", editor.hotkeyColour, editor.textColour);
    CheckRange("repeatLayout", editor.repeatLayout, NoRepeat, MirrorRepeat);
    CheckRange("symmetry", editor.symmetry, NoSymmetry, EightWaySymmetry);
    // Through a repeat the line's endpoints go a copy's width beyond the tile; without one
    // they stay on it while the tool runs.
    const int low = editor.repeatLayout == NoRepeat && editor.panelKind == LinePanel ? 0 : -20;
    const int high = low == 0 ? 19 : 39;
    CheckRange("lineStart.x", editor.lineStart.x, low, high);
    CheckRange("lineStart.y", editor.lineStart.y, low, high);
    CheckRange("lineEnd.x", editor.lineEnd.x, low, high);
    CheckRange("lineEnd.y", editor.lineEnd.y, low, high);
    CheckBrush();
    CheckRange("circleCentre.x", editor.circleCentre.x, 0, 19);
    CheckRange("circleCentre.y", editor.circleCentre.y, 0, 19);
    if (!CycleRangesAreValid(editor.cycleRanges))
        InvariantBroken("the cycle ranges are not ones the editor makes (%d of them)",
                        editor.cycleRanges.count);
    if (editor.cyclingPaused != On && editor.cyclingPaused != Off)
        InvariantBroken("cyclingPaused is %d", editor.cyclingPaused);
    if (editor.panelKind == LinePanel)
        CheckLineToolCursor();
}

void CheckRestingEditor(int openDescriptors) {
    if (editor.panelKind != PicturePanel)
        InvariantBroken("the main loop runs with panelKind %d", editor.panelKind);
    if (TextColour() != editor.textColour)
        InvariantBroken("the main loop runs with text colour %d", TextColour());
    CheckTileCursorOutline();
    CheckPaletteCursorOutline();
    CheckTileViews();
    CheckTextShadow();
    CheckSettingCells();
    if (!HistoryIsConsistent())
        InvariantBroken("the history does not lead back from the document to its oldest step "
                        "(%d undoable, %d redoable, %zu bytes)",
                        UndoableSteps(), RedoableSteps(), StepBytes());
    const int descriptors = OpenDescriptorCount();
    if (descriptors != openDescriptors)
        InvariantBroken("%d descriptors open in the main loop, %d before the run", descriptors,
                        openDescriptors);
}

void WatchEditorPolls(int openDescriptors) {
    watchedDescriptors = openDescriptors;
    SetPollObserver(CheckEveryPoll);
}

void StopWatchingEditorPolls() {
    SetPollObserver(nullptr);
}
