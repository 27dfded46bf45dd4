#include "platform/screen.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/clip_window.h"
#include "platform/font.h"
#include "platform/line_stepping.h"
#include "platform/ports.h"
#include "platform/screen_rows.h"
#include "platform/text_shadow.h"
#include "platform/video.h"

static_assert(std::endian::native == std::endian::little);

char TextShadow[TextRows][TextColumns];

namespace {
int textRow = 1;
int textColumn = 1;
int textColour = 15;

void BlankTextShadow() {
    std::memset(TextShadow, ' ', sizeof TextShadow);
}

bool OnScreen(int x, int y) {
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

void Plot(int x, int y, int colour) {
    if (OnScreen(x, y))
        FrameBuffer[y * ScreenWidth + x] = uint8_t(colour);
}

void FillRect(int left, int top, int right, int bottom, int colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, ScreenWidth - 1);
    bottom = std::min(bottom, ScreenHeight - 1);
    if (left > right)
        return;
    for (int y = top; y <= bottom; ++y)
        FillRow(FrameBuffer + y * ScreenWidth + left, uint8_t(colour), right - left + 1);
}

// For each glyph row, the eight screen bytes it covers as a mask: 0xFF where the row's
// bit is set, leftmost pixel first. A cell row is then one 8-byte store.
struct RowMasks {
    uint64_t mask[256];
};

constexpr RowMasks BuildRowMasks() {
    RowMasks masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int pixel = 0; pixel < 8; ++pixel)
            if (bits & (0x80 >> pixel))
                masks.mask[bits] |= uint64_t(0xFF) << (8 * pixel); // little-endian screen
    return masks;
}

constexpr RowMasks rowMasks = BuildRowMasks();

void DrawCharacter(unsigned char code) {
    if (textColumn > TextColumns) { // a full row continues on the next one
        textColumn = 1;
        NewLine();
    }
    const Glyph& glyph = GlyphFor(code);
    const uint64_t colour = uint64_t(uint8_t(textColour)) * 0x0101010101010101u;
    uint8_t* cell = FrameBuffer + (textRow - 1) * 8 * ScreenWidth + (textColumn - 1) * 8;
    for (int row = 0; row < 8; ++row, cell += ScreenWidth) {
        const uint64_t pixels = rowMasks.mask[glyph[size_t(row)]] & colour;
        std::memcpy(cell, &pixels, sizeof pixels);
    }
    TextShadow[textRow - 1][textColumn - 1] = char(code);
    ++textColumn;
}
} // namespace

void EnterGraphicsMode() {
    std::memset(VideoMemory, 0, sizeof VideoMemory);
    BlankTextShadow();
    ResetDisplayHardware();
    ResetClipWindow();
    textRow = 1;
    textColumn = 1;
    textColour = 15;
}

void ClearScreen() {
    std::memset(FrameBuffer, 0, FrameBufferSize);
    BlankTextShadow();
    textRow = 1;
    textColumn = 1;
}

void Locate(int row, int column) {
    textRow = std::clamp(row, 1, TextRows);
    textColumn = std::clamp(column, 1, TextColumns);
}

void SetTextColour(int colour) {
    textColour = colour & 0xFF;
}

void PrintText(std::string_view text, bool newLine) {
    for (char c : text)
        DrawCharacter(static_cast<unsigned char>(c));
    if (newLine)
        NewLine();
}

void NewLine() {
    textColumn = 1;
    if (textRow < TextRows)
        ++textRow;
}

int TextRow() {
    return textRow;
}
int TextColumn() {
    return textColumn;
}
int TextColour() {
    return textColour;
}

void DrawLine(int x1, int y1, int x2, int y2, int colour, LineKind kind) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    switch (kind) {
    case FilledBox:
        FillRect(left, top, right, bottom, colour);
        break;
    case BoxOutline:
        FillRect(left, top, right, top, colour);
        FillRect(left, bottom, right, bottom, colour);
        FillRect(left, top, left, bottom, colour);
        FillRect(right, top, right, bottom, colour);
        break;
    case PlainLine:
        StepLine(x1, y1, x2, y2, [colour](int x, int y) { Plot(x, y, colour); });
        break;
    }
}

void SetPixel(int x, int y, int colour) {
    Plot(x, y, colour);
}

int GetPixel(int x, int y) {
    return OnScreen(x, y) ? FrameBuffer[y * ScreenWidth + x] : -1;
}
