#include "recovery/recovery_record.h"

#include <cstring>

#include "cycling/cycle_rule.h"

namespace {

constexpr char Magic[8] = {'T', 'E', 'S', 'S', 'E', 'L', 'R', 'C'};
// Two runs closer than this are stored as one: a run's header costs four bytes.
constexpr size_t RunGapMerged = 4;
constexpr int PreviewX = 124, PreviewY = 22;

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
const std::array<uint32_t, 256> crcTable = MakeCrcTable();

class Writer {
  public:
    void U16(uint16_t v) {
        bytes += char(v & 0xFF);
        bytes += char(v >> 8);
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void U32(uint32_t v) {
        U16(uint16_t(v & 0xFFFF));
        U16(uint16_t(v >> 16));
    }
    void U64(uint64_t v) {
        U32(uint32_t(v & 0xFFFFFFFF));
        U32(uint32_t(v >> 32));
    }
    void Raw(const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); }
    void Words(const TileWordsArray& words) {
        for (const uint16_t word : words)
            U16(word);
    }
    void Ranges(const CycleRanges& ranges) {
        I16(ranges.count);
        for (const CycleRange& range : ranges.range)
            for (const int16_t v : {range.first, range.last, range.rate})
                I16(v);
    }
    std::string bytes;
};

// Every read is checked against the end; once one fails, all the rest fail too.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Take(size_t count, const uint8_t*& at) {
        if (!ok || size - position < count) {
            ok = false;
            return false;
        }
        at = data + position;
        position += count;
        return true;
    }
    uint16_t U16() {
        const uint8_t* at;
        return Take(2, at) ? uint16_t(at[0] | at[1] << 8) : 0;
    }
    int16_t I16() { return int16_t(U16()); }
    uint32_t U32() {
        const uint32_t low = U16();
        return low | uint32_t(U16()) << 16;
    }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | uint64_t(U32()) << 32;
    }
    void Raw(void* destination, size_t count) {
        const uint8_t* at;
        if (Take(count, at))
            std::memcpy(destination, at, count);
    }
    void Words(TileWordsArray& words) {
        for (uint16_t& word : words)
            word = U16();
    }
    void Ranges(CycleRanges& ranges) {
        ranges.count = I16();
        for (CycleRange& range : ranges.range)
            for (int16_t* v : {&range.first, &range.last, &range.rate})
                *v = I16();
    }
    bool ok = true;
    size_t position = 0;

  private:
    const uint8_t* data;
    size_t size;
};

// The files before the repeat: their settings are none.
constexpr uint16_t VersionBeforeRepeat = 1;
// The files before the brush and colour cycling: no brush, no ranges.
constexpr uint16_t VersionBeforeBrush = 2;

bool InRange(int v, int low, int high) {
    return v >= low && v <= high;
}
bool OnTile(GridPoint p) {
    return InRange(p.x, 0, TileSize - 1) && InRange(p.y, 0, TileSize - 1);
}
// Through a repeat the line tool's endpoints go a copy's width beyond the tile each way, and
// they stay there when the repeat is then set back to none.
bool OnLinePlane(GridPoint p) {
    return InRange(p.x, -TileSize, 2 * TileSize - 1) && InRange(p.y, -TileSize, 2 * TileSize - 1);
}
bool IsFlag(int16_t v) {
    return v == On || v == Off;
}
// No brush is 0 by 0; a brush is 1 to 20 each way, its pixels past its own all zero.
bool IsBrush(const RecoveryRecord& r) {
    if (r.brushWidth == 0 || r.brushHeight == 0) {
        if (r.brushWidth != r.brushHeight)
            return false;
    } else if (!InRange(r.brushWidth, 1, TileSize) || !InRange(r.brushHeight, 1, TileSize)) {
        return false;
    }
    for (size_t i = size_t(r.brushWidth * r.brushHeight); i < r.brushPixels.size(); ++i)
        if (r.brushPixels[i] != 0)
            return false;
    return true;
}
bool IsTile(const TileWordsArray& tile) {
    return tile[0] == TileSize && tile[1] == TileSize;
}
bool IsPalette(const PaletteBytes& palette) {
    for (const uint8_t component : palette)
        if (component > 63)
            return false;
    return true;
}
uint8_t TilePixel(const TileWordsArray& tile, int x, int y) {
    const int index = y * TileSize + x;
    const uint16_t word = tile[size_t(2 + index / 2)];
    return uint8_t(index % 2 ? word >> 8 : word & 0xFF);
}

// The six by six outline of a cursor box, from (left, top).
bool OutlinedInCursorColour(const ScreenBytes& screen, int left, int top) {
    constexpr uint8_t CursorColour = 40;
    for (int k = 0; k < 6; ++k)
        for (const int offset : {(top + k) * ScreenWidth + left, (top + k) * ScreenWidth + left + 5,
                                 top * ScreenWidth + left + k, (top + 5) * ScreenWidth + left + k})
            if (screen[size_t(offset)] != CursorColour)
                return false;
    return true;
}

// Only what the editor itself can reach: anything else is a file it did not write.
bool Plausible(const RecoveryRecord& r) {
    if (!OnLinePlane(r.lineStart) || !OnLinePlane(r.lineEnd) || !OnTile(r.circleCentre) ||
        !OnTile(r.cursor))
        return false;
    if (!InRange(r.repeatLayout, NoRepeat, MirrorRepeat) ||
        !InRange(r.symmetry, NoSymmetry, EightWaySymmetry))
        return false;
    if (!IsFlag(r.boxOption) || !IsFlag(r.fillOption) || !IsFlag(r.circleFill) ||
        r.circleRadius < 0)
        return false;
    if (!IsBrush(r) || !IsFlag(r.cyclingPaused) || !CycleRangesAreValid(r.cycleRanges) ||
        !CycleRangesAreValid(r.startCycleRanges) || !CycleRangesAreValid(r.savedCycleRanges))
        return false;
    if (!InRange(r.paletteCol, 0, 31) || !InRange(r.paletteRow, 0, 7) ||
        (r.mode != PaletteMode && r.mode != EditMode) || !InRange(r.pixelTool, Dropper, Draw) ||
        !InRange(r.currentColour, 0, 255))
        return false;
    if (!InRange(r.textRow, 1, 25) || !InRange(r.textColumn, 1, 40) ||
        !InRange(r.textColour, 0, 255))
        return false;
    if (!IsTile(r.tile) || !IsTile(r.startTile) || !IsTile(r.savedTile))
        return false;
    if (!IsPalette(r.palette) || !IsPalette(r.startPalette) || !IsPalette(r.savedPalette))
        return false;
    // At every wait of the main loop the screen shows the tile twice and both cursors.
    const auto at = [&](int x, int y) { return r.screen[size_t(y * ScreenWidth + x)]; };
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const uint8_t colour = TilePixel(r.tile, x, y);
            if (at(PreviewX + x, PreviewY + y) != colour)
                return false;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    if (at(21 + 5 * x + i, 21 + 5 * y + j) != colour)
                        return false;
        }
    return OutlinedInCursorColour(r.screen, 20 + 5 * r.cursor.x, 20 + 5 * r.cursor.y) &&
           OutlinedInCursorColour(r.screen, 4 + 5 * r.paletteCol, 154 + 5 * r.paletteRow);
}

} // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

namespace {
// Every record of a session names the same start screen: its checksum is worked out once.
uint32_t StartScreenCrc(const ScreenBytes& startScreen) {
    static ScreenBytes known;
    static uint32_t knownCrc;
    static bool any;
    if (!any || known != startScreen) {
        known = startScreen;
        knownCrc = Crc32(startScreen.data(), startScreen.size());
        any = true;
    }
    return knownCrc;
}
} // namespace

std::string EncodeRecoveryRecord(const RecoveryRecord& r, const ScreenBytes& startScreen,
                                 uint64_t sequence) {
    Writer out;
    out.bytes.reserve(4096);
    out.Raw(Magic, sizeof Magic);
    out.U16(RecoveryVersion);
    out.U32(0); // the length, filled in below
    out.U32(StartScreenCrc(startScreen));
    for (const int16_t v :
         {r.lineStart.x,  r.lineStart.y,    r.lineEnd.x,      r.lineEnd.y,  r.boxOption,
          r.fillOption,   r.circleCentre.x, r.circleCentre.y, r.circleFill, r.circleRadius,
          r.paletteCol,   r.paletteRow,     r.cursor.x,       r.cursor.y,   r.mode,
          r.pixelTool,    r.currentColour,  r.textRow,        r.textColumn, r.textColour,
          r.repeatLayout, r.symmetry})
        out.I16(v);
    // What version 3 adds, in one block after the settings.
    out.I16(r.brushWidth);
    out.I16(r.brushHeight);
    out.Ranges(r.cycleRanges);
    out.I16(r.cyclingPaused);
    out.Raw(r.brushPixels.data(), r.brushPixels.size());
    out.Ranges(r.startCycleRanges);
    out.Ranges(r.savedCycleRanges);
    out.U64(sequence);
    out.Words(r.tile);
    out.Raw(r.palette.data(), r.palette.size());
    out.Words(r.startTile);
    out.Words(r.savedTile);
    out.Raw(r.startPalette.data(), r.startPalette.size());
    out.Raw(r.savedPalette.data(), r.savedPalette.size());

    // The screen: the runs of bytes that differ from the start screen.
    Writer runs;
    uint16_t runCount = 0;
    size_t i = 0;
    while (i < r.screen.size()) {
        if (r.screen[i] == startScreen[i]) {
            ++i;
            continue;
        }
        const size_t start = i;
        size_t end = i + 1; // one past the last differing byte
        for (size_t j = end; j < r.screen.size() && j <= end + RunGapMerged; ++j)
            if (r.screen[j] != startScreen[j])
                end = j + 1;
        runs.U16(uint16_t(start));
        runs.U16(uint16_t(end - start));
        runs.Raw(r.screen.data() + start, end - start);
        ++runCount;
        i = end;
    }
    out.U16(runCount);
    out.bytes += runs.bytes;

    const uint32_t length = uint32_t(out.bytes.size() + 4);
    for (int k = 0; k < 4; ++k)
        out.bytes[10 + size_t(k)] = char(length >> (8 * k));
    out.U32(Crc32(reinterpret_cast<const uint8_t*>(out.bytes.data()), out.bytes.size()));
    return out.bytes;
}

namespace {
// The magic, the version, the length as the file's own and the checksum right: the version,
// which is 0 for a file that is no record at all.
uint16_t EnvelopeVersion(const uint8_t* data, size_t size) {
    if (size < sizeof Magic + 14 || size > MaxRecoveryFileBytes)
        return 0;
    if (std::memcmp(data, Magic, sizeof Magic) != 0)
        return 0;
    Reader in(data + sizeof Magic, 6);
    const uint16_t version = in.U16();
    if (in.U32() != size)
        return 0;
    const uint8_t* end = data + size - 4;
    const uint32_t stored = uint32_t(end[0] | end[1] << 8 | end[2] << 16) | uint32_t(end[3]) << 24;
    return Crc32(data, size - 4) == stored ? version : 0;
}
} // namespace

bool IsLaterRecoveryVersion(const uint8_t* data, size_t size) {
    return EnvelopeVersion(data, size) > RecoveryVersion;
}

bool DecodeRecoveryRecord(const uint8_t* data, size_t size, const ScreenBytes& startScreen,
                          RecoveryRecord& r, uint64_t* sequence) {
    const uint16_t version = EnvelopeVersion(data, size);
    if (version != RecoveryVersion && version != VersionBeforeBrush &&
        version != VersionBeforeRepeat)
        return false;
    Reader in(data, size - 4);
    const uint8_t* checked; // the magic, the version and the length
    in.Take(sizeof Magic + 6, checked);
    if (in.U32() != StartScreenCrc(startScreen))
        return false;

    for (int16_t* v :
         {&r.lineStart.x, &r.lineStart.y,    &r.lineEnd.x,      &r.lineEnd.y,  &r.boxOption,
          &r.fillOption,  &r.circleCentre.x, &r.circleCentre.y, &r.circleFill, &r.circleRadius,
          &r.paletteCol,  &r.paletteRow,     &r.cursor.x,       &r.cursor.y,   &r.mode,
          &r.pixelTool,   &r.currentColour,  &r.textRow,        &r.textColumn, &r.textColour})
        *v = in.I16();
    r.repeatLayout = NoRepeat;
    r.symmetry = NoSymmetry;
    if (version != VersionBeforeRepeat) {
        r.repeatLayout = in.I16();
        r.symmetry = in.I16();
    } else if (!OnTile(r.lineStart) || !OnTile(r.lineEnd)) {
        return false; // no editor of that version drew off the tile
    }
    r.brushWidth = r.brushHeight = 0;
    r.cycleRanges = r.startCycleRanges = r.savedCycleRanges = CycleRanges{};
    r.cyclingPaused = Off;
    r.brushPixels.fill(0);
    uint64_t order = 0;
    if (version == RecoveryVersion) {
        r.brushWidth = in.I16();
        r.brushHeight = in.I16();
        in.Ranges(r.cycleRanges);
        r.cyclingPaused = in.I16();
        in.Raw(r.brushPixels.data(), r.brushPixels.size());
        in.Ranges(r.startCycleRanges);
        in.Ranges(r.savedCycleRanges);
        order = in.U64();
    }
    in.Words(r.tile);
    in.Raw(r.palette.data(), r.palette.size());
    in.Words(r.startTile);
    in.Words(r.savedTile);
    in.Raw(r.startPalette.data(), r.startPalette.size());
    in.Raw(r.savedPalette.data(), r.savedPalette.size());

    r.screen = startScreen;
    const uint16_t runCount = in.U16();
    size_t next = 0; // runs come in order and never overlap
    for (uint16_t k = 0; k < runCount && in.ok; ++k) {
        const size_t offset = in.U16(), length = in.U16();
        const uint8_t* bytes;
        if (offset < next || length == 0 || offset + length > r.screen.size() ||
            !in.Take(length, bytes))
            return false;
        std::memcpy(r.screen.data() + offset, bytes, length);
        next = offset + length;
    }
    // Every byte accounted for: nothing may follow the runs but the checksum.
    if (!in.ok || in.position != size - 4 || !Plausible(r))
        return false;
    if (sequence)
        *sequence = order;
    return true;
}

// The palette and its cycle ranges are one document.
bool HoldsUnsavedWork(const RecoveryRecord& r) {
    const bool paletteAsStarted =
        r.palette == r.startPalette && r.cycleRanges == r.startCycleRanges;
    const bool paletteAsSaved = r.palette == r.savedPalette && r.cycleRanges == r.savedCycleRanges;
    return (r.tile != r.startTile && r.tile != r.savedTile) ||
           (!paletteAsStarted && !paletteAsSaved);
}
