#pragma once
// Key scripts: every character is one key press of that character, line feeds and
// carriage returns are ignored, and <Name> is a named key (<lt> for a literal "<"). A
// named key never spans lines.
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

// A script read in pieces of any size, so that no line of it need be held whole: a named
// key may straddle two pieces. Only the start of an unfinished name is kept between them.
struct KeyScriptStream {
    size_t offset = 0;     // of the next character fed
    bool inName = false;   // a "<" has been read and its ">" not yet
    size_t nameOffset = 0; // of that "<"
    std::string name;      // the name's text so far, at most MaxKeptNameLength characters
    size_t nameLength = 0; // the name's whole length so far
    bool ok = true;
    size_t errorOffset = 0;
    std::string error;
};

// Longer names are known to be unknown; only this much of them is kept for the message.
constexpr size_t MaxKeptNameLength = 64;

// Parses the next piece, appending its keys to keys. Returns false, with the error in the
// stream, at the first fault; the keys before it are appended.
bool FeedKeyScript(KeyScriptStream& stream, std::string_view piece, std::vector<std::string>& keys);
// Ends the script: false when it ended inside a name.
bool FinishKeyScript(KeyScriptStream& stream);
