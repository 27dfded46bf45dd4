#pragma once
// What the text palette formats share: lines, blanks, numbers and hex digits, and errors
// that name the line at fault.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text split into lines, without line ends (LF, CR LF or CR alone, as old Macs write)
// and without a leading byte-order mark.
std::vector<std::string_view> SplitLines(const std::vector<uint8_t>& bytes);

std::string_view Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view start);
// Equal but for the case of ASCII letters.
bool SameInAnyCase(std::string_view text, std::string_view other);

// True when the bytes hold no control character but tab, line feed and carriage return:
// a palette the editor writes almost always holds a 0 and so never passes for text.
bool LooksLikeText(const std::vector<uint8_t>& bytes);

// The first line that is not blank, nor a comment when isComment is given, trimmed; empty
// when there is none.
std::string_view FirstFilledLine(const std::vector<std::string_view>& lines,
                                 bool (*isComment)(std::string_view) = nullptr);

// Takes a whole number 0-max from the front of text, after any blanks; it must end at a
// blank or at the end of the text.
bool TakeNumber(std::string_view& text, int max, int& value);

// Digits 0-9, a-f or A-F, all of them, as one number; false for any other character.
bool ParseHexDigits(std::string_view digits, uint32_t& value);
bool IsHexDigits(std::string_view text, size_t count);

// "line N: what", N counted from 1.
std::string LineError(size_t lineIndex, const std::string& what);
