// Key scripts read in pieces: whatever the pieces, the keys and the faults found are those
// of the whole text, and only a bounded start of an unfinished name is kept between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/script/key_script.h"

namespace {

// The script fed in pieces of at most pieceSize bytes, as a KeyScript.
KeyScript ParseInPieces(const std::string& text, size_t pieceSize) {
    KeyScriptStream stream;
    KeyScript script;
    for (size_t at = 0; at < text.size() && stream.ok; at += pieceSize)
        FeedKeyScript(stream, std::string_view(text).substr(at, pieceSize), script.keys);
    if (!FinishKeyScript(stream)) {
        script.ok = false;
        script.errorOffset = stream.errorOffset;
        script.error = stream.error;
    }
    return script;
}

// Two pieces, split at `split`.
KeyScript ParseSplitAt(const std::string& text, size_t split) {
    KeyScriptStream stream;
    KeyScript script;
    if (FeedKeyScript(stream, std::string_view(text).substr(0, split), script.keys))
        FeedKeyScript(stream, std::string_view(text).substr(split), script.keys);
    if (!FinishKeyScript(stream)) {
        script.ok = false;
        script.errorOffset = stream.errorOffset;
        script.error = stream.error;
    }
    return script;
}

void ExpectSame(const KeyScript& pieces, const KeyScript& whole, const std::string& what) {
    EXPECT_EQ(pieces.ok, whole.ok) << what;
    EXPECT_EQ(pieces.keys, whole.keys) << what;
    EXPECT_EQ(pieces.errorOffset, whole.errorOffset) << what;
    EXPECT_EQ(pieces.error, whole.error) << what;
}

const char* const scripts[] = {
    "e<Right><Down> x",
    "<C-Left><c-home><PgDn><F10><F12><lt>a<C-z>",
    "a\r\n<Tab>\n\nb",
    "ab<Bogus>c",
    "x<Enter",
    "a\n<Up\n>",
    "<Up<Down>",
    "<>",
    "<F13>",
    "<Up>\r<Down",
};

} // namespace

TEST(KeyScriptPieces, EverySplitGivesTheKeysAndFaultsOfTheWholeText) {
    for (const std::string script : scripts) {
        const KeyScript whole = ParseKeyScript(script);
        for (size_t split = 0; split <= script.size(); ++split)
            ExpectSame(ParseSplitAt(script, split), whole,
                       script + " split at " + std::to_string(split));
        ExpectSame(ParseInPieces(script, 1), whole, script + " a byte at a time");
    }
}

TEST(KeyScriptPieces, NamesAndFaultsAreAsTheyWere) {
    const KeyScript keys = ParseKeyScript("a<Up><LT><c-c>\n<space>");
    ASSERT_TRUE(keys.ok);
    EXPECT_EQ(keys.keys, (std::vector<std::string>{"a", KeyUp, "<", KeyCtrlC, " "}));

    struct Case {
        const char* script;
        size_t offset;
        const char* error;
    };
    const Case faults[] = {
        {"ab<Bogus>c", 2, "unknown key name \"<Bogus>\" at offset 2"},
        {"x<Enter", 1, "unclosed \"<\" at offset 1"},
        {"a\n<Up\n>", 2, "unclosed \"<\" at offset 2"},
        {"<Up<Down>", 0, "unclosed \"<\" at offset 0"},
        {"<>", 0, "unknown key name \"<>\" at offset 0"},
    };
    for (const Case& c : faults) {
        const KeyScript script = ParseKeyScript(c.script);
        EXPECT_FALSE(script.ok) << c.script;
        EXPECT_EQ(script.errorOffset, c.offset) << c.script;
        EXPECT_EQ(script.error, c.error) << c.script;
    }
}

TEST(KeyScriptPieces, OffsetsCountFromTheStartOfTheWholeScript) {
    const std::string script = std::string(100000, 'm') + "<Up>" + "<Nope>";
    const KeyScript keys = ParseInPieces(script, 4096);
    EXPECT_FALSE(keys.ok);
    EXPECT_EQ(keys.errorOffset, 100004u);
    EXPECT_EQ(keys.error, "unknown key name \"<Nope>\" at offset 100004");
    EXPECT_EQ(keys.keys.size(), 100001u) << "the keys before the fault are kept";
    EXPECT_EQ(ParseKeyScript("<Nope>", 7).errorOffset, 7u);
}

TEST(KeyScriptPieces, AnEndlessNameKeepsOnlyItsStart) {
    KeyScriptStream stream;
    std::vector<std::string> keys;
    const std::string piece(4096, 'q');
    ASSERT_TRUE(FeedKeyScript(stream, "ab<", keys));
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(FeedKeyScript(stream, piece, keys));
        ASSERT_LE(stream.name.size(), MaxKeptNameLength);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));

    KeyScriptStream closed = stream;
    EXPECT_FALSE(FeedKeyScript(closed, ">m", keys));
    EXPECT_EQ(closed.error,
              "unknown key name \"<" + std::string(MaxKeptNameLength, 'q') + "...>\" at offset 2");
    EXPECT_EQ(keys.size(), 2u) << "nothing after the fault";
    EXPECT_FALSE(FeedKeyScript(closed, "m", keys)) << "a stream stays refused";
    EXPECT_EQ(keys.size(), 2u);

    EXPECT_FALSE(FinishKeyScript(stream));
    EXPECT_EQ(stream.error, "unclosed \"<\" at offset 2");
}
