#include "shell/quit_prompt.h"

#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "recovery/recovery.h"
#include "shell/editor_state.h"

void QuitPrompt() {
    UpdateRecoveryFileBeforeAsking();
    Locate(19, 2);
    PrintText("Quit - Are you sure? [y/n]", true);
    for (;;) {
        editor.lastKey = PollKey();
        if (editor.lastKey.empty())
            continue;
        const std::string key = LowerCase(editor.lastKey);
        if (key == "y") {
            DiscardRecoveryFile();
            EndProgram();
        }
        if (key == "n") {
            Locate(19, 2);
            PrintText(Spaces(30), true);
            return;
        }
    }
}
