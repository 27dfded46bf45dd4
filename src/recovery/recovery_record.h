#pragma once
// What a recovery file holds, and its bytes. The file is self-checking: a version, its own
// length and a CRC-32 over everything before it; a file that is cut short, changed by a
// single byte or made by another version is refused, and so is one whose values the editor
// could never have had.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/video.h"
#include "shell/editor_state.h"

// Version 2 adds the repeat and the symmetry; a file of version 1 is read with both at none.
// Version 3 adds the brush and the palette's cycle ranges; a file of version 2 or 1 is read
// with no brush and no ranges. Version 3 also holds the record's sequence.
constexpr uint16_t RecoveryVersion = 3;
// A record holds the screen as the runs in which it differs from the start screen; the
// whole screen changed would need this much.
constexpr size_t MaxRecoveryFileBytes = 160 * 1024;

using PaletteBytes = std::array<uint8_t, 768>;
using TileWordsArray = std::array<uint16_t, TileWords>;
using ScreenBytes = std::array<uint8_t, FrameBufferSize>;

// The editor as the user last saw it at the main loop, and what tells unsaved work.
struct RecoveryRecord {
    // EditorState's fields that outlive a pass of the main loop.
    GridPoint lineStart, lineEnd;
    int16_t boxOption, fillOption;
    GridPoint circleCentre;
    int16_t circleFill, circleRadius;
    int16_t paletteCol, paletteRow;
    GridPoint cursor;
    int16_t mode, pixelTool, currentColour;
    // Where the next text goes, and in which colour.
    int16_t textRow, textColumn, textColour;
    int16_t repeatLayout, symmetry;
    int16_t brushWidth, brushHeight;
    CycleRanges cycleRanges;
    int16_t cyclingPaused;
    std::array<uint8_t, TileSize * TileSize> brushPixels;
    TileWordsArray tile;
    PaletteBytes palette;
    // The document at the start of the session, and as last saved or loaded.
    TileWordsArray startTile, savedTile;
    PaletteBytes startPalette, savedPalette;
    // The palette's ranges belong to it: at the start, and as last saved or loaded.
    CycleRanges startCycleRanges, savedCycleRanges;
    ScreenBytes screen;
};

// The bytes of a recovery file. The screen is stored as its differences from `startScreen`,
// the screen every session starts with, which the file names by its checksum. `sequence`
// orders the files: the newest holds the highest (one of before version 3 reads as 0).
std::string EncodeRecoveryRecord(const RecoveryRecord& record, const ScreenBytes& startScreen,
                                 uint64_t sequence = 0);
// Reads a recovery file made against the same start screen. False, with `record` of no
// use, for anything else.
bool DecodeRecoveryRecord(const uint8_t* data, size_t size, const ScreenBytes& startScreen,
                          RecoveryRecord& record, uint64_t* sequence = nullptr);
// A file of a version later than this editor's, whole: every version keeps the magic, the
// version, the length and the closing CRC-32 where version 1 has them.
bool IsLaterRecoveryVersion(const uint8_t* data, size_t size);
// True when the record holds work that is neither as the session started nor as last
// saved or loaded.
bool HoldsUnsavedWork(const RecoveryRecord& record);

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
