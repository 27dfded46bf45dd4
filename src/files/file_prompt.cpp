#include "files/file_prompt.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/prompt.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/text_shadow.h"
#include "platform/video.h"

namespace {
constexpr int MessageRow = 19;
constexpr int RowBytes = 8 * ScreenWidth;
constexpr int KeptBytes = (TextRows - MessageRow + 1) * RowBytes;

// The pixels of rows 19 to 25 as they were before the prompt, and the characters of their
// cells: nothing the prompt writes can reach higher, and a new line on row 25 stays on row 25.
uint8_t keptRows[KeptBytes];
char keptCharacters[TextRows - MessageRow + 1][TextColumns];

uint8_t* FirstKeptPixel() {
    return FrameBuffer + (MessageRow - 1) * RowBytes;
}

void KeepRows() {
    std::memcpy(keptRows, FirstKeptPixel(), KeptBytes);
    std::memcpy(keptCharacters, TextShadow[MessageRow - 1], sizeof keptCharacters);
}

void PutBackRows() {
    std::memcpy(FirstKeptPixel(), keptRows, KeptBytes);
    std::memcpy(TextShadow[MessageRow - 1], keptCharacters, sizeof keptCharacters);
}
} // namespace

std::string AskFileName(std::string_view prompt) {
    KeepRows();
    Locate(MessageRow, 2);
    return PromptLine(prompt);
}

void ShowFileFailure(const std::string& message) {
    PutBackRows();
    Locate(MessageRow, 2);
    PrintText(message, false);
    // Still part of the prompt: a window close request waits until the key is taken.
    SetLineInputActive(true);
    try {
        WaitKey();
    } catch (...) { // the run may end while the message waits
        SetLineInputActive(false);
        throw;
    }
    SetLineInputActive(false);
    PutBackRows();
}

void EndFilePrompt() {
    PutBackRows();
    Locate(MessageRow, 2);
    PrintText(Spaces(30), true);
}
