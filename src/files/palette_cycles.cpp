#include "files/palette_cycles.h"

#include <cstdint>
#include <optional>

#include "cycling/cycle_file.h"
#include "platform/files.h"

namespace {
constexpr int16_t CycleFile = 1;
// Four ranges take at most 44 bytes; a file of more than this is no file of ranges.
constexpr uint16_t LongestCycleFile = 4096;

const std::string ReadRefused = "Cycles refused: ";
const std::string WriteRefused = "Cycles unsaved: ";

// Every message fits the message row, the longest file service's message included:
// "Cycles refused: line 2" says where to look.
std::string LineOf(const std::string& why) {
    return why.substr(0, why.find(':'));
}
} // namespace

CycleRanges ReadPaletteCycles(std::string_view paletteName) {
    std::string text(LongestCycleFile + 1u, '\0');
    uint16_t length = 0;
    try {
        OpenFile(CycleFileName(paletteName), CycleFile, ReadMode);
        length = ReadBytes(CycleFile, text.data(), uint16_t(text.size()));
        CloseFile(CycleFile);
    } catch (const FileFailure& failure) {
        CloseFile(CycleFile);
        if (failure.message == "File not found")
            return CycleRanges{};
        throw FileFailure{ReadRefused + failure.message};
    }
    if (length > LongestCycleFile)
        throw FileFailure{ReadRefused + "too long"};
    text.resize(length);
    CycleRanges ranges;
    std::string why;
    if (!ParseCycleFile(text, ranges, why))
        throw FileFailure{ReadRefused + LineOf(why)};
    return ranges;
}

void WritePaletteCycles(std::string_view paletteName, const CycleRanges& ranges) {
    try {
        const std::string text = FormatCycleFile(ranges);
        ReplaceWholeFile(CycleFileName(paletteName),
                         ranges.count > 0 ? std::optional<std::string_view>(text) : std::nullopt);
    } catch (const FileFailure& failure) {
        throw FileFailure{WriteRefused + failure.message};
    }
}
