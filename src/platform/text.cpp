#include "platform/text.h"

std::string NumberText(int16_t n) {
    const int value = n;
    std::string text = value < 0 ? "-" : " ";
    text += std::to_string(value < 0 ? -value : value);
    return text;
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
