#pragma once
// Key scripts: every character is one key press of that character, line feeds and
// carriage returns are ignored, and <Name> is a named key (<lt> for a literal "<").
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct KeyScript {
    std::vector<std::string> keys;
    bool ok = true;
    size_t errorOffset = 0; // where the offending text starts
    std::string error;      // what is wrong, naming the text
};

// startOffset is where the text stands in a longer script, for the offsets reported.
KeyScript ParseKeyScript(std::string_view text, size_t startOffset = 0);
