#include "tile/zoom_view.h"

#include <array>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/video.h"
#include "shell/editor_state.h"
#include "tile/pixel_block.h"

namespace {
constexpr int CellPitch = 5;
constexpr int CellInside = 4;
constexpr int GridOrigin = 20;
constexpr int TileCursorColour = 40;
constexpr int GridLineColour = 19;

constexpr int ReadoutRow = 7;
constexpr int ReadoutColumn = 17;
constexpr int ReadoutWidth = 11;
} // namespace

// Runs on every pass of the shape tools' loops, so it fills rows straight into the
// screen memory instead of going pixel by pixel.
void FillZoomCell(int16_t x, int16_t y, uint8_t colour) {
    uint8_t* row = FrameBuffer + (GridOrigin + 1 + CellPitch * y) * ScreenWidth + GridOrigin + 1 +
                   CellPitch * x;
    for (int i = 0; i < CellInside; ++i, row += ScreenWidth)
        std::memset(row, colour, CellInside);
}

// Painted from what the PreviewArea shows, so a shape preview over the tile is magnified
// as well.
// One 4-byte run for each row of each cell, cell row by cell row.
void RedrawZoomGridPortable() {
    for (int16_t y = 0; y < TileSize; ++y) {
        const uint8_t* preview = FrameBuffer + (PreviewTop + y) * ScreenWidth + PreviewLeft;
        for (int16_t x = 0; x < TileSize; ++x)
            FillZoomCell(x, y, preview[x]);
    }
}

#if defined(__x86_64__)
namespace {
// Byte i of a cell row (the 100 bytes from the first cell's left edge to the right grid
// line) shows preview pixel i / 5. Each 16-byte chunk of that row is one shuffle of the
// preview row: chunks 0-4 from its pixels 0-15, chunk 5 from its pixels 4-19.
struct ZoomShuffles {
    uint8_t index[6][16];
    uint8_t keep[6][16]; // 0xFF on the grid-line bytes, which are left as they are
};

constexpr ZoomShuffles BuildZoomShuffles() {
    ZoomShuffles z{};
    for (int chunk = 0; chunk < 6; ++chunk)
        for (int j = 0; j < 16; ++j) {
            const int i = 16 * chunk + j;
            z.index[chunk][j] = uint8_t(i / CellPitch - (chunk == 5 ? 4 : 0));
            z.keep[chunk][j] = i % CellPitch == CellInside ? 0xFF : 0x00;
        }
    return z;
}

alignas(16) constexpr ZoomShuffles zoomShuffles = BuildZoomShuffles();

__attribute__((target("ssse3"))) void RedrawZoomGridByShuffles() {
    __m128i index[6], keep[6];
    for (int k = 0; k < 6; ++k) {
        index[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(zoomShuffles.index[k]));
        keep[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(zoomShuffles.keep[k]));
    }
    for (int y = 0; y < TileSize; ++y) {
        const uint8_t* preview = FrameBuffer + (PreviewTop + y) * ScreenWidth + PreviewLeft;
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(preview));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(preview + 4));
        __m128i cells[6];
        for (int k = 0; k < 6; ++k)
            cells[k] = _mm_shuffle_epi8(k < 5 ? first : last, index[k]);
        const uint8_t lastPixel = preview[TileSize - 1];
        uint8_t* row =
            FrameBuffer + (GridOrigin + 1 + CellPitch * y) * ScreenWidth + GridOrigin + 1;
        for (int r = 0; r < CellInside; ++r, row += ScreenWidth) {
            for (int k = 0; k < 6; ++k) {
                __m128i* at = reinterpret_cast<__m128i*>(row + 16 * k);
                const __m128i old = _mm_loadu_si128(at);
                _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(old, keep[k]),
                                                  _mm_andnot_si128(keep[k], cells[k])));
            }
            std::memset(row + 96, lastPixel, 3); // the last cell's right three bytes
        }
    }
}
} // namespace
#endif

// Painted from what the PreviewArea shows, so a shape preview over the tile is magnified
// as well. Runs on every pass of the shape tools, so it takes the vector path where the
// processor has one.
void RedrawZoomGrid() {
#if defined(__x86_64__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        RedrawZoomGridByShuffles();
        return;
    }
#endif
    RedrawZoomGridPortable();
}

void RestorePreview() {
    PutBlock(editor.Tile, PreviewLeft, PreviewTop);
    RedrawZoomGrid();
}

void DrawTileCursor(int colour) {
    const int left = GridOrigin + CellPitch * editor.cursor.x;
    const int top = GridOrigin + CellPitch * editor.cursor.y;
    DrawLine(left, top, left + CellPitch, top + CellPitch, colour, BoxOutline);
}

void MoveTileCursor() {
    GridPoint& cursor = editor.cursor;
    const std::string& key = editor.lastKey;
    const int16_t last = TileSize - 1;
    if (key != KeyUp && key != KeyDown && key != KeyLeft && key != KeyRight)
        return;
    DrawTileCursor(GridLineColour);
    if (key == KeyUp)
        cursor.y = cursor.y == 0 ? last : int16_t(cursor.y - 1);
    else if (key == KeyDown)
        cursor.y = cursor.y == last ? 0 : int16_t(cursor.y + 1);
    else if (key == KeyLeft)
        cursor.x = cursor.x == 0 ? last : int16_t(cursor.x - 1);
    else
        cursor.x = cursor.x == last ? 0 : int16_t(cursor.x + 1);
    DrawTileCursor(TileCursorColour);
    ShowCursorInfo();
}

// The colour comes from the Tile, not from the screen.
void ShowCursorInfo() {
    const int16_t colour = BlockPixel(editor.Tile, editor.cursor.x, editor.cursor.y);
    const std::string text = TrimLeft(NumberText(editor.cursor.x)) + "," +
                             NumberText(editor.cursor.y) + "," + NumberText(colour);
    PrintField(text, ReadoutColumn, ReadoutRow, ReadoutWidth);
}

void PrintField(std::string_view text, int column, int row, int fieldWidth) {
    Locate(row, column);
    PrintText(Spaces(fieldWidth), false);
    Locate(row, column);
    PrintText(text, false);
}
