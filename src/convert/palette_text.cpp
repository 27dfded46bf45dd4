#include "convert/palette_text.h"

#include <cctype>

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::vector<std::string_view> SplitLines(const std::vector<uint8_t>& bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(0, utf8Mark.size()) == utf8Mark)
        text.remove_prefix(utf8Mark.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool SameInAnyCase(std::string_view text, std::string_view other) {
    if (text.size() != other.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

bool LooksLikeText(const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes)
        if ((byte < 32 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 127)
            return false;
    return true;
}

std::string_view FirstFilledLine(const std::vector<std::string_view>& lines,
                                 bool (*isComment)(std::string_view)) {
    for (const std::string_view line : lines)
        if (!Trim(line).empty() && !(isComment && isComment(Trim(line))))
            return Trim(line);
    return {};
}

bool TakeNumber(std::string_view& text, int max, int& value) {
    text = Trim(text);
    size_t digits = 0;
    value = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        value = value * 10 + (text[digits] - '0');
        if (value > max)
            return false;
        ++digits;
    }
    if (digits == 0 || (digits < text.size() && !IsBlank(text[digits])))
        return false;
    text.remove_prefix(digits);
    return true;
}

bool ParseHexDigits(std::string_view digits, uint32_t& value) {
    if (digits.empty() || digits.size() > 8)
        return false;
    value = 0;
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value << 4 | uint32_t(digit);
    }
    return true;
}

bool IsHexDigits(std::string_view text, size_t count) {
    uint32_t value = 0;
    return text.size() == count && ParseHexDigits(text, value);
}

std::string LineError(size_t lineIndex, const std::string& what) {
    return "line " + std::to_string(lineIndex + 1) + ": " + what;
}
