#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/keyboard.h"
#include "platform/prompt.h"
#include "platform/screen.h"
#include "platform/video.h"

namespace {

std::string returned;

void AskAtMessageRow() {
    Locate(19, 2);
    returned = PromptLine("Picture Name: ");
}

void AskOnTheLastRow() {
    Locate(25, 1);
    returned = PromptLine("Name: ");
}

class Prompt : public ::testing::Test {
  protected:
    void SetUp() override {
        EnterGraphicsMode();
        returned = "(nothing returned)";
    }
    // Types the script at the prompt on row 19 and gives what the prompt returned.
    std::string Typed(std::string_view script) {
        RunRoutine<AskAtMessageRow>(script);
        EXPECT_TRUE(finished) << script;
        return returned;
    }
};

struct EditCase {
    const char* keys;
    const char* item;
    int beeps;
};

// The keys as they are written in a key script, a control character as ^A.
std::string Written(std::string_view keys) {
    std::string written;
    for (const char c : keys)
        written += c >= 0 && c < ' ' ? std::string{'^', char('@' + c)} : std::string{c};
    return written;
}

void PrintTo(const EditCase& edit, std::ostream* out) {
    *out << Written(edit.keys) << " gives \"" << edit.item << "\"";
}

// The keys as a test name: abc<Left>X<Enter> is abc_Left_X_Enter, a blank "space".
std::string KeysAsTestName(std::string_view keys) {
    std::string name;
    const auto word = [&name](std::string_view text) {
        if (!name.empty() && name.back() != '_')
            name += '_';
        for (const char c : text)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        name += '_';
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        const size_t end = c == '<' ? keys.find('>', i) : std::string_view::npos;
        if (end != std::string_view::npos) {
            word(keys.substr(i + 1, end - i - 1));
            i = end;
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (c >= 0 && c < ' ') {
            word(std::string("control_") + char('@' + c));
        } else {
            word(c == ' '   ? "space"
                 : c == '"' ? "quote"
                 : c == '.' ? "dot"
                 : c == '_' ? "underscore"
                            : "sign");
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// Items that keep their blanks are typed after a double quote, which the item leaves out.
const EditCase editCases[] = {
    {"abc<Left><Left>X<Enter>", "aXc", 0},                  // overwrite
    {"abc<Left><Left><Ins>X<Enter>", "aXbc", 0},            // insert
    {"abc<Left><Left><Ins><Ins>X<Enter>", "aXc", 0},        // Ins toggles back
    {"abcd<Left><Left>XYZ<Enter>", "abXYZ", 0},             // overwriting runs on at the end
    {"abc<Backspace><Enter>", "ab", 0},                     // left of the cursor
    {"abc<Left><Backspace><Enter>", "ac", 0},               //
    {"abc<Home><Backspace><Enter>", "bc", 0},               // at the start: under the cursor
    {"<Backspace>x<Enter>", "x", 0},                        // nothing to delete
    {"abc<Home><Del><Enter>", "bc", 0},                     //
    {"abc<Del><Enter>", "abc", 0},                          // nothing at the end
    {"\"ab<Right><Right>c<Enter>", "ab  c", 0},             // Right at the end adds a blank
    {"abc<Left><Left><Left><Left>X<Enter>", "Xbc", 0},      // Left stops at the start
    {"one two<C-Left>X<Enter>", "one Xwo", 0},              //
    {"one two<C-Left><C-Left>X<Enter>", "Xne two", 0},      //
    {"one. two<C-Left><C-Left><Del><Enter>", "ne. two", 0}, // a full stop is no word character
    {"\"  one<Home><Right><Right><C-Left>X<Enter>", "X  one", 0}, // no word before: start
    {"one two<Home><C-Right>X<Enter>", "one Xwo", 0},             //
    {"\"one two  <Home><C-Right><C-Right><C-Right>X<Enter>", "one two  X", 0}, // no word after: end
    {"a1_b2<Home><C-Right>X<Enter>", "a1_X2", 0},                              // letters and digits
    {"abc<Home><End>X<Enter>", "abcX", 0},                                     //
    {"abc<Home><Ins><Right>X<Enter>", "aXc", 0},                               // a move ends insert
    {"abc<Ins><Home>X<Enter>", "Xbc", 0},                                      // Home ends insert
    {"abc<Home><Ins><End><Left>X<Enter>", "abX", 0},                           // End ends insert
    {"abc<Home><Right><Ins><Backspace>XY<Enter>", "XYbc", 0},                  // Backspace keeps it
    {"abc<Home><Ins><Del>XY<Enter>", "XYbc", 0},                               // Del keeps it
    {"abc<Esc>d<Enter>", "d", 0},                                              //
    {"abc<Left><Ins><Esc>d<Home>e<Enter>", "e", 0},                            // Esc ends insert
    {"abcdef<Home><Right><Right><C-End>X<Enter>", "abX", 0},                   //
    {"abcdef<Home><Right><Ins><C-End>X<Home>Y<Enter>", "YX", 0},  // Ctrl+End ends insert
    {"\"ab<Tab>c<Enter>", "ab     c", 0},                         // blanks up to position 8
    {"\"<Tab>c<Enter>", "       c", 0},                           // from the quote at position 0
    {"\"1234567<Tab>c<Enter>", "1234567        c", 0},            // from 8 on to 16
    {"\"abcdefghij<Home><Right><Tab><Enter>", "       hij", 0},   // overwriting
    {"\"abcd<Home><Right><Ins><Tab>x<Enter>", "       xabcd", 0}, // inserting, Tab keeps
    {"ab<Up><Down>c<Enter>", "abc", 2},                           // ignored with a beep
    {"ab<PgUp><PgDn>c<Enter>", "abc", 2},                         //
    {"a<F1><F5><F10><F11><F12>b<Enter>", "ab", 0},                // function keys are silent
    {"a\x01"
     "b<Enter>",
     "ab", 1}, // a control character
};

class PromptEditing : public Prompt, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PromptEditing, EachKeyEditsTheLineAsItsTableSays) {
    const EditCase& edit = GetParam();
    EXPECT_EQ(Typed(edit.keys), edit.item) << edit.keys;
    EXPECT_EQ(BeepCount(), edit.beeps) << edit.keys;
}

INSTANTIATE_TEST_SUITE_P(EachKey, PromptEditing, ::testing::ValuesIn(editCases),
                         [](const auto& info) { return KeysAsTestName(info.param.keys); });

struct ItemCase {
    const char* line;
    const char* item;
    bool accepted;
};

const ItemCase itemCases[] = {
    {"", "", true},
    {"   ", "", true},
    {" GRASS1 ", "GRASS1", true},
    {"\t\n GRASS1", "GRASS1", true},
    {"my tile  ", "my tile", true},
    {"\"a,b\"", "a,b", true},
    {"  \" a b \"   ", " a b ", true},
    {"\"open to the end ", "open to the end ", true},
    {"say\"what\"", "say\"what\"", true},
    {"a,b", "a", false},
    {"GRASS1,", "GRASS1", false},
    {",", "", false},
    {"\"ab\"c", "ab", false},
    {"\"ab\" ,", "ab", false},
};

TEST(PromptItem, IsTakenByTheItemRules) {
    for (const ItemCase& c : itemCases) {
        std::string item = "(unset)";
        EXPECT_EQ(TakeItem(c.line, item), c.accepted) << c.line;
        if (c.accepted) {
            EXPECT_EQ(item, c.item) << c.line;
        }
    }
}

TEST_F(Prompt, BlanksOrEnterAloneGiveTheEmptyString) {
    EXPECT_EQ(Typed("<Enter>"), "");
    EXPECT_EQ(Typed("   <Enter>"), "");
    EXPECT_EQ(Typed("<Space>GRASS1<Space><Enter>"), "GRASS1");
}

TEST_F(Prompt, ShowsThePromptAndTheLineAndEndsOnTheRowBelow) {
    EXPECT_EQ(Typed("GRASS1<Enter>"), "GRASS1");
    EXPECT_EQ(TextAt(19, 2, 20), "Picture Name: GRASS1");
    EXPECT_EQ(TextAt(19, 22, 5), "     "); // no caret left behind
    EXPECT_EQ(TextColourAt(19, 2), 15);
    EXPECT_EQ(TextRow(), 20);
    EXPECT_EQ(TextColumn(), 1);
}

TEST_F(Prompt, ShowsACaretAtTheEditingPositionWhileTyping) {
    RunRoutine<AskAtMessageRow>("abc<Left>");
    ASSERT_FALSE(finished);
    // Column 16 holds the first typed character; the caret underlines the "c" at column 18.
    const uint8_t* underline = FrameBuffer + (19 * 8 - 1) * ScreenWidth + 17 * 8;
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(underline[x], 15);
}

TEST_F(Prompt, AFullRowContinuesOnTheNextRow) {
    const std::string name(30, 'N');
    EXPECT_EQ(Typed(name + "<Enter>"), name);
    EXPECT_EQ(TextAt(19, 16, 25), std::string(25, 'N'));
    EXPECT_EQ(TextAt(20, 1, 6), "NNNNN ");
    EXPECT_EQ(TextRow(), 21);
}

TEST_F(Prompt, ANewLineOnTheLastRowStaysOnItAndNothingScrolls) {
    DrawLine(0, 0, 319, 191, 7, FilledBox);
    RunRoutine<AskOnTheLastRow>(std::string(40, 'a') + "<Enter>");
    ASSERT_TRUE(finished);
    EXPECT_EQ(returned, std::string(40, 'a'));
    for (int y = 0; y < 192; ++y)
        ASSERT_EQ(FrameBuffer[y * ScreenWidth + 100], 7) << "row " << y;
    EXPECT_EQ(TextRow(), 25);
    EXPECT_EQ(TextAt(25, 1, 7), "aaaaaaa"); // the line ran on over the prompt
}

TEST_F(Prompt, HoldsAtMost255CharactersAndBeepsForMore) {
    const std::string full(255, 'x');
    EXPECT_EQ(Typed(full + "yz<Enter>"), full);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_EQ(Typed("\"" + std::string(254, 'x') + "<Right><Tab><Home><Ins>a<Enter>"),
              std::string(254, 'x'));
    EXPECT_EQ(BeepCount(), 3);
    // Overwriting within a full line lengthens nothing and so is allowed.
    EXPECT_EQ(Typed(full + "<Home>ab<Enter>"), "ab" + std::string(253, 'x'));
    EXPECT_EQ(BeepCount(), 0);
}

TEST_F(Prompt, ACommaOutsideQuotesAsksAgainTwoRowsLower) {
    EXPECT_EQ(Typed("a,b<Enter>GRASS1<Enter>"), "GRASS1");
    EXPECT_EQ(TextAt(21, 1, 16), "Redo from start ");
    EXPECT_EQ(TextAt(22, 1, 20), "Picture Name: GRASS1");
    EXPECT_EQ(TextAt(19, 2, 17), "Picture Name: a,b");
    EXPECT_EQ(Typed("\"a,b\"<Enter>"), "a,b");
}

TEST_F(Prompt, TheRetypedLineStartsEmptyAndInOverwriteMode) {
    EXPECT_EQ(Typed("<Ins>x,y<Enter>ab<Home>c<Enter>"), "cb");
}

TEST_F(Prompt, CtrlCBreaksDiscardingTheWaitingKeys) {
    EXPECT_EQ(RunRoutine<AskAtMessageRow>("ab<C-c>cd<Enter>"), RunOutcome::Ended);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(TextAt(19, 16, 9), "ab*Break*");
    EXPECT_FALSE(LineInputActive());
}

} // namespace
