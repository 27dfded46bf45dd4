#pragma once
// The string operations whose exact output the screen texts depend on.
#include <cstdint>
#include <string>
#include <string_view>

// A blank or "-", then the digits of |n|.
std::string NumberText(int16_t n);
// The same written at `out`, which has room for its 6 characters at most; returns its end.
char* PutNumberText(char* out, int16_t n);
std::string LowerCase(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string Spaces(int n);
