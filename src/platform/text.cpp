#include "platform/text.h"

#include <charconv>

std::string NumberText(int16_t n) {
    char text[6];
    return {text, PutNumberText(text, n)};
}

char* PutNumberText(char* out, int16_t n) {
    const int value = n;
    *out++ = value < 0 ? '-' : ' ';
    return std::to_chars(out, out + 5, value < 0 ? -value : value).ptr;
}

std::string LowerCase(std::string_view s) {
    std::string result(s);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return result;
}

std::string TrimLeft(std::string_view s) {
    size_t start = 0;
    while (start < s.size() && s[start] == ' ')
        ++start;
    return std::string(s.substr(start));
}

std::string Spaces(int n) {
    return std::string(size_t(n > 0 ? n : 0), ' ');
}
