#pragma once
// Reading the converter's inputs, each kind with a bound: a read never goes on past the
// most a file of its kind can need, so that /dev/zero or a pipe fed without end is refused
// (or, for a kind read only as far as its format reaches, read that far) and never read
// until memory runs out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct InputKind {
    const char* name; // as a message gives it: "a palette file"
    size_t mostBytes;
    // True when the format ends at mostBytes and the editor reads no further: the rest of
    // a longer file is left unread. Otherwise a longer file is refused.
    bool readsOnlyTheFirstBytes;
};

// Every palette format: the text ones and the swatch files are a few kilobytes for 256
// colours, a PNG palette image little more; 4 MiB leaves room for palettes of thousands of
// colours taken with --first-256.
constexpr InputKind PaletteInput{"a palette file", size_t(4) << 20, false};
// A 20x20 PNG, with room for what image editors put beside the pixels (colour profiles,
// thumbnails, text).
constexpr InputKind TilePngInput{"a PNG", size_t(16) << 20, false};
// A sheet of at most 8192x8192 pixels as a PNG compresses it.
constexpr InputKind SheetPngInput{"a sheet", size_t(256) << 20, false};
// The 4-byte header and 400 pixels, as the editor loads a picture file.
constexpr InputKind PictureInput{"a picture file", 404, true};
// A palette's cycle ranges: four lines of three numbers, with room for blank lines and
// blanks between them.
constexpr InputKind CycleFileInput{"a cycle file", size_t(64) << 10, false};
// The 7-byte header and the at most 65,535 data bytes its 16-bit length can count.
constexpr InputKind ScreenImageInput{"a screen image", 7 + 65535, true};

// Reads the file, or as much of it as its kind reads; on failure says why, naming it:
// "PATH: reason".
bool ReadInputFile(const std::string& path, const InputKind& kind, std::vector<uint8_t>& bytes,
                   std::string& error);
