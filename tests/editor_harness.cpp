/*
 * Drives the editor with scripted keys and reads text back by matching screen cells against the
 * font. RunKeys parses the script, queues its keys and runs the editor under the script host. The
 * reading functions then look straight into FrameBuffer, so they report what the latest run left
 * there. The remaining helpers build script text to pass to RunKeys.
 */
#include "editor_harness.h"

#include <gtest/gtest.h>

#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/script/key_script.h"
#include "platform/video.h"
#include "shell/main_loop.h"

RunOutcome RunKeys(std::string_view script) {
    const KeyScript keys = ParseKeyScript(script);
    EXPECT_TRUE(keys.ok) << keys.error;
    // Keys an earlier run left unread must go before the new ones are queued.
    DiscardKeys();
    ResetBeepCount();
    for (const std::string& key : keys.keys)
        PushKey(key);
    return RunScripted(RunEditor);
}

uint8_t ScreenPixel(int x, int y) {
    return FrameBuffer[y * ScreenWidth + x];
}

std::string Repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i)
        keys += key;
    return keys;
}

std::string CursorTo(int x, int y) {
    return Repeat("<Right>", x) + Repeat("<Down>", y);
}

namespace {
const uint8_t* Cell(int row, int column) {
    // Rows and columns count from 1: row 19, column 2 starts at x 8, y 144.
    return FrameBuffer + (row - 1) * 8 * ScreenWidth + (column - 1) * 8;
}

char CharacterAt(int row, int column) {
    const uint8_t* cell = Cell(row, column);
    Glyph shape{};
    int colour = -1;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t p = cell[y * ScreenWidth + x];
            if (p == 0)
                continue;
            // A glyph has one colour on 0, so a second colour cannot be text.
            if (colour >= 0 && p != colour)
                return '?';
            colour = p;
            shape[size_t(y)] = uint8_t(shape[size_t(y)] | (0x80 >> x));
        }
    for (int code = 32; code < 127; ++code)
        if (GlyphFor(static_cast<unsigned char>(code)) == shape)
            return char(code);
    return '?';
}
} // namespace

std::string TextAt(int row, int column, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += CharacterAt(row, column + i);
    return text;
}

int TextColourAt(int row, int column) {
    const uint8_t* cell = Cell(row, column);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (cell[y * ScreenWidth + x] != 0)
                return cell[y * ScreenWidth + x];
    return -1;
}
