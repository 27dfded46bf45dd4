#include "files/file_prompt.h"

#include "platform/keyboard.h"
#include "platform/prompt.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "recovery/recovery.h"
#include "shell/message_rows.h"

namespace {
constexpr int MessageRow = 19;
} // namespace

std::string AskFileName(std::string_view prompt) {
    UpdateRecoveryFileBeforeAsking();
    KeepMessageRows();
    Locate(MessageRow, 2);
    return PromptLine(prompt);
}

void ShowFileFailure(const std::string& message) {
    PutBackMessageRows();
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
    PutBackMessageRows();
}

void EndFilePrompt() {
    PutBackMessageRows();
    Locate(MessageRow, 2);
    PrintText(Spaces(30), true);
}
