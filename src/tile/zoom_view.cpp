#include "tile/zoom_view.h"

#include <algorithm>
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
// line) shows preview pixel i / 5. A 32-byte chunk of that row is two 16-byte lanes, each one
// shuffle of 16 preview pixels held in both: chunks 0 and 1 from pixels 0-15, chunk 2 (bytes
// 64-95) from pixels 4-19. Bytes 96-98 are the last cell's right three.
constexpr int Chunks = 3;
constexpr int ChunkSource[Chunks] = {0, 0, 4};

struct ZoomShuffles {
    uint8_t index[Chunks][32];
    uint8_t keep[Chunks][32]; // 0xFF on the grid-line bytes, which are left as they are
};

constexpr ZoomShuffles BuildZoomShuffles() {
    ZoomShuffles z{};
    for (int chunk = 0; chunk < Chunks; ++chunk)
        for (int j = 0; j < 32; ++j) {
            const int i = 32 * chunk + j;
            z.index[chunk][j] = uint8_t(i / CellPitch - ChunkSource[chunk]);
            z.keep[chunk][j] = i % CellPitch == CellInside ? 0xFF : 0x00;
        }
    return z;
}

alignas(32) constexpr ZoomShuffles zoomShuffles = BuildZoomShuffles();

__attribute__((target("avx2"))) void RedrawZoomGridByShuffles() {
    __m256i index[Chunks], keep[Chunks];
    for (int k = 0; k < Chunks; ++k) {
        index[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(zoomShuffles.index[k]));
        keep[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(zoomShuffles.keep[k]));
    }
    for (int y = 0; y < TileSize; ++y) {
        const uint8_t* preview = FrameBuffer + (PreviewTop + y) * ScreenWidth + PreviewLeft;
        __m256i cells[Chunks];
        for (int k = 0; k < Chunks; ++k) {
            const __m128i source =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(preview + ChunkSource[k]));
            cells[k] = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(source), index[k]);
        }
        const uint8_t lastPixel = preview[TileSize - 1];
        uint8_t* row =
            FrameBuffer + (GridOrigin + 1 + CellPitch * y) * ScreenWidth + GridOrigin + 1;
        for (int r = 0; r < CellInside; ++r, row += ScreenWidth) {
            for (int k = 0; k < Chunks; ++k) {
                __m256i* at = reinterpret_cast<__m256i*>(row + 32 * k);
                _mm256_storeu_si256(at,
                                    _mm256_blendv_epi8(cells[k], _mm256_loadu_si256(at), keep[k]));
            }
            std::memset(row + 32 * Chunks, lastPixel, 3);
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
    static const bool shuffles = __builtin_cpu_supports("avx2");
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

// The colour comes from the Tile, not from the screen. The text ("7, 12, 5": x without its
// blank) is put together in place, as every key that changes the tile shows it again.
void ShowCursorInfo() {
    const int16_t colour = BlockPixel(editor.Tile, editor.cursor.x, editor.cursor.y);
    char text[3 * 6 + 2];
    char* end = PutNumberText(text, editor.cursor.x);
    const char* start = text[0] == ' ' ? text + 1 : text;
    *end++ = ',';
    end = PutNumberText(end, editor.cursor.y);
    *end++ = ',';
    end = PutNumberText(end, colour);
    PrintField({start, size_t(end - start)}, ReadoutColumn, ReadoutRow, ReadoutWidth);
}

// Blanking only the cells past the text leaves the screen that blanking the whole field
// first leaves, with fewer characters drawn. A field that runs off its row is blanked whole,
// so that its blanks wrap as they always have.
void PrintField(std::string_view text, int column, int row, int fieldWidth) {
    const int length = int(text.size());
    const bool onItsRow = column >= 1 && column + fieldWidth - 1 <= TextColumns;
    Locate(row, onItsRow ? column + std::min(length, fieldWidth) : column);
    PrintText(Spaces(onItsRow ? fieldWidth - length : fieldWidth), false);
    Locate(row, column);
    PrintText(text, false);
}
