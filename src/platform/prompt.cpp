#include "platform/prompt.h"

#include <algorithm>
#include <cctype>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text_shadow.h"
#include "platform/video.h"

namespace {

constexpr size_t LineLimit = 255;

// The line being typed, where it is shown and how far it reached on the screen.
std::string line;
size_t cursor;
bool insertMode;
int startRow, startColumn;
size_t shownLength;
// Where the prompt itself was printed, whether a line is being typed now, and how many
// prompts were shown.
int promptRow, promptColumn;
bool typing;
int promptsShown;

// The cell of character `index` of the line. Rows continue on the next row; the last row
// takes everything beyond it again from column 1, since nothing scrolls.
void CellOf(size_t index, int& row, int& column) {
    const int linear = (startRow - 1) * TextColumns + (startColumn - 1) + int(index);
    row = std::min(linear / TextColumns + 1, TextRows);
    column = linear % TextColumns + 1;
}

// What `count` cells from (row, column) on hold, continuing as CellOf does.
std::string CharactersFrom(int row, int column, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const int linear = (row - 1) * TextColumns + (column - 1) + int(i);
        text += TextShadow[std::min(linear / TextColumns, TextRows - 1)][linear % TextColumns];
    }
    return text;
}

// An underline in overwrite mode, a half-height block in insert mode.
void DrawCaret() {
    int row, column;
    CellOf(cursor, row, column);
    uint8_t* cell = FrameBuffer + (row - 1) * 8 * ScreenWidth + (column - 1) * 8;
    for (int y = insertMode ? 4 : 7; y < 8; ++y)
        std::fill_n(cell + y * ScreenWidth, 8, uint8_t(TextColour()));
}

void ShowCharacter(size_t index, char c) {
    int row, column;
    CellOf(index, row, column);
    Locate(row, column);
    PrintText(std::string(1, c), false);
}

// Redraws the line, blanking first what a shorter line no longer covers and the caret
// cell, so that on the last row, where the line may run over itself, the text wins.
void ShowLine(bool withCaret) {
    for (size_t i = line.size(); i <= std::max(line.size(), shownLength); ++i)
        ShowCharacter(i, ' ');
    for (size_t i = 0; i < line.size(); ++i)
        ShowCharacter(i, line[i]);
    shownLength = line.size();
    if (withCaret)
        DrawCaret();
}

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Writes one character at the cursor as typing does; false when the line is full.
bool TypeCharacter(char c) {
    if (cursor < line.size() && !insertMode) {
        line[cursor++] = c;
        return true;
    }
    if (line.size() >= LineLimit) {
        HostBeep();
        return false;
    }
    line.insert(cursor++, 1, c);
    return true;
}

bool IsPrintable(const std::string& key) {
    const auto code = static_cast<unsigned char>(key[0]);
    return key.size() == 1 && code >= 32 && code != 127;
}

bool IsFunctionKey(const std::string& key) {
    const auto scan = static_cast<unsigned char>(key[1]);
    return key.size() == 2 && key[0] == '\0' &&
           ((scan >= ScanF1 && scan <= ScanF10) || scan == ScanF11 || scan == ScanF12);
}

void PreviousWord() {
    while (cursor > 0 && !IsWordCharacter(line[cursor - 1]))
        --cursor;
    while (cursor > 0 && IsWordCharacter(line[cursor - 1]))
        --cursor;
}

void NextWord() {
    while (cursor < line.size() && IsWordCharacter(line[cursor]))
        ++cursor;
    while (cursor < line.size() && !IsWordCharacter(line[cursor]))
        ++cursor;
}

[[noreturn]] void Break() {
    typing = false;
    DiscardKeys();
    ShowLine(false);
    int row, column;
    CellOf(cursor, row, column);
    Locate(row, column);
    PrintText("*Break*", false);
    SetLineInputActive(false);
    WaitAndEndProgram();
}

// Applies one key to the line; true for Enter.
bool EditLine(const std::string& key) {
    if (key == KeyEnter) {
        insertMode = false;
        return true;
    }
    if (key == KeyCtrlC)
        Break();
    if (IsPrintable(key)) {
        TypeCharacter(key[0]);
    } else if (key == KeyBackspace) {
        if (cursor > 0)
            line.erase(--cursor, 1);
        else if (!line.empty())
            line.erase(0, 1);
    } else if (key == ScanKey(ScanDel)) {
        if (cursor < line.size())
            line.erase(cursor, 1);
    } else if (key == KeyTab) {
        while (TypeCharacter(' ') && cursor % 8 != 0) {
        }
    } else if (key == ScanKey(ScanIns)) {
        insertMode = !insertMode;
    } else if (key == KeyLeft) {
        insertMode = false;
        if (cursor > 0)
            --cursor;
    } else if (key == KeyRight) {
        insertMode = false;
        if (cursor < line.size())
            ++cursor;
        else
            TypeCharacter(' ');
    } else if (key == ScanKey(ScanCtrlLeft)) {
        insertMode = false;
        PreviousWord();
    } else if (key == ScanKey(ScanCtrlRight)) {
        insertMode = false;
        NextWord();
    } else if (key == ScanKey(ScanHome)) {
        insertMode = false;
        cursor = 0;
    } else if (key == ScanKey(ScanEnd)) {
        insertMode = false;
        cursor = line.size();
    } else if (key == KeyEsc) {
        insertMode = false;
        line.clear();
        cursor = 0;
    } else if (key == ScanKey(ScanCtrlEnd)) {
        insertMode = false;
        line.erase(cursor);
    } else if (!IsFunctionKey(key)) {
        HostBeep();
    }
    return false;
}

// Shows the prompt and takes one line up to Enter; the text cursor ends at the start of
// the row below the line.
std::string TypeLine(std::string_view prompt) {
    promptRow = TextRow();
    promptColumn = TextColumn();
    PrintText(prompt, false);
    startRow = TextRow();
    startColumn = TextColumn();
    line.clear();
    cursor = 0;
    insertMode = false;
    shownLength = 0;
    ShowLine(true);
    typing = true;
    ++promptsShown;
    while (!EditLine(WaitKey()))
        ShowLine(true);
    typing = false;
    ShowLine(false);
    int row, column;
    CellOf(line.empty() ? 0 : line.size() - 1, row, column);
    Locate(row, 1);
    NewLine();
    return line;
}

} // namespace

bool TakeItem(std::string_view text, std::string& item) {
    size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string_view::npos)
        start = text.size();
    size_t rest;
    if (start < text.size() && text[start] == '"') {
        const size_t close = text.find('"', start + 1);
        item = std::string(text.substr(start + 1, close - start - 1));
        rest = close == std::string_view::npos ? text.size() : close + 1;
    } else {
        rest = std::min(text.find(',', start), text.size());
        const std::string_view taken = text.substr(start, rest - start);
        item = std::string(taken.substr(0, taken.find_last_not_of(' ') + 1));
    }
    return text.find_first_not_of(' ', rest) == std::string_view::npos;
}

std::string PromptLine(std::string_view prompt) {
    SetLineInputActive(true);
    try {
        std::string item;
        while (!TakeItem(TypeLine(prompt), item)) {
            NewLine();
            PrintText("Redo from start", true);
        }
        SetLineInputActive(false);
        return item;
    } catch (...) {
        typing = false;
        SetLineInputActive(false);
        throw;
    }
}

bool ReadPromptOnScreen(PromptOnScreen& shown) {
    if (!typing)
        return false;
    const size_t promptCells =
        size_t((startRow - promptRow) * TextColumns + (startColumn - promptColumn));
    shown.number = promptsShown;
    shown.prompt = CharactersFrom(promptRow, promptColumn, promptCells);
    shown.line = CharactersFrom(startRow, startColumn, line.size());
    shown.cursor = cursor;
    int column;
    shown.firstRow = promptRow;
    CellOf(line.size(), shown.lastRow, column);
    return true;
}
