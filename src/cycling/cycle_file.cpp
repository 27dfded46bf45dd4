#include "cycling/cycle_file.h"

#include <charconv>

#include "cycling/cycle_rule.h"

namespace {

constexpr size_t FieldsPerLine = 3;

std::string RateList() {
    std::string list;
    for (const int16_t rate : CycleRates)
        list += (list.empty() ? "" : ", ") + std::to_string(rate);
    return list;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The whole numbers of one line; false for anything else on it.
bool ReadFields(std::string_view line, int (&fields)[FieldsPerLine], size_t& count) {
    count = 0;
    size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at == line.size())
            return true;
        if (count == FieldsPerLine)
            return false;
        int value = 0;
        const auto [end, error] =
            std::from_chars(line.data() + at, line.data() + line.size(), value);
        if (error != std::errc() || end == line.data() + at || line[at] == '-' || line[at] == '+')
            return false;
        at = size_t(end - line.data());
        if (at < line.size() && !IsBlank(line[at]))
            return false;
        fields[count++] = value;
    }
}

} // namespace

std::string CycleFileName(std::string_view paletteName) {
    return std::string(paletteName) + ".cycles";
}

std::string FormatCycleFile(const CycleRanges& ranges) {
    std::string text;
    for (int k = 0; k < ranges.count; ++k) {
        const CycleRange& range = ranges.range[k];
        text += std::to_string(range.first) + ' ' + std::to_string(range.last) + ' ' +
                std::to_string(range.rate) + '\n';
    }
    return text;
}

bool ParseCycleFile(std::string_view text, CycleRanges& ranges, std::string& why) {
    ranges = CycleRanges{};
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        int fields[FieldsPerLine];
        size_t count;
        if (!ReadFields(line, fields, count) || (count != 0 && count != FieldsPerLine)) {
            why = where + "expected \"first last rate\", three whole numbers";
            return false;
        }
        if (count == 0)
            continue;
        const int first = fields[0], last = fields[1], rate = fields[2];
        if (first > 255 || last > 255) {
            why = where + "entries go from 0 to 255";
            return false;
        }
        if (first == last) {
            why = where + "a range needs two entries or more";
            return false;
        }
        if (!IsCycleRate(rate)) {
            why = where + "rate " + std::to_string(rate) + " is not one of " + RateList();
            return false;
        }
        if (ranges.count == MaxCycleRanges) {
            why = where + "more than " + std::to_string(MaxCycleRanges) + " ranges";
            return false;
        }
        const CycleRange range{int16_t(first), int16_t(last), int16_t(rate)};
        for (int k = 0; k < ranges.count; ++k)
            if (CycleRangesOverlap(range, ranges.range[k])) {
                why = where + "overlaps a range above it";
                return false;
            }
        ranges.range[ranges.count++] = range;
    }
    return true;
}
