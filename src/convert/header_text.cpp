#include "convert/header_text.h"

#include <cstdint>

namespace {

constexpr uint32_t notACharacter = UINT32_MAX;

// The UTF-8 character at text[at], stepping at past it; notACharacter (and one byte) for a
// byte that starts none, an overlong form, a surrogate or a value past U+10FFFF.
uint32_t TakeCharacter(const std::string& text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    const size_t length = lead < 0x80       ? 1
                          : lead >> 5 == 6  ? 2
                          : lead >> 4 == 14 ? 3
                          : lead >> 3 == 30 ? 4
                                            : 0;
    if (length == 1) {
        ++at;
        return lead;
    }
    if (length == 0 || at + length > text.size()) {
        ++at;
        return notACharacter;
    }
    uint32_t value = lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) {
        if (byte(at + i) >> 6 != 2) {
            ++at;
            return notACharacter;
        }
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    static constexpr uint32_t leastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < leastOfLength[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return notACharacter;
    }
    at += length;
    return value;
}

bool IsControl(uint32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

} // namespace

std::string NameForHeader(const std::string& name) {
    std::string clean;
    for (size_t at = 0; at < name.size();) {
        const size_t start = at;
        const uint32_t character = TakeCharacter(name, at);
        if (character == notACharacter)
            clean += "\xEF\xBF\xBD";
        else if (IsControl(character))
            clean += ' ';
        else
            clean.append(name, start, at - start);
    }
    return clean;
}

bool IsXmlText(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const uint32_t character = TakeCharacter(text, at);
        if (character == notACharacter ||
            (IsControl(character) && character != '\t' && character != '\n' && character != '\r'))
            return false;
    }
    return true;
}

std::string OneLine(const std::string& message) {
    static const char digits[] = "0123456789ABCDEF";
    std::string line;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            line += std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
        else
            line += c;
    }
    return line;
}
