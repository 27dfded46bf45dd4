// Any keys typed at the name prompt: each call returns an item of at most 255 characters,
// or the program ends cleanly (Ctrl+C), or the keys run out while it waits; the rows above
// the prompt's are never touched, and the text colour is what it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/prompt.h"
#include "platform/screen.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "support/editor_invariants.h"
#include "support/key_alphabet.h"

namespace {

constexpr int PromptRow = 19;
constexpr size_t RowsAbove = size_t(PromptRow - 1) * 8 * ScreenWidth;
uint8_t above[RowsAbove];

void CheckRowsAbove() {
    if (std::memcmp(FrameBuffer, above, RowsAbove) != 0)
        InvariantBroken("the prompt wrote above row %d", PromptRow);
}

void AskAgainAndAgain() {
    for (;;) {
        Locate(PromptRow, 2);
        const std::string item = PromptLine("Picture Name: ");
        if (item.size() > 255)
            InvariantBroken("the prompt returned %zu characters", item.size());
        if (LineInputActive())
            InvariantBroken("the prompt returned with line input still active");
        if (TextColour() != 15)
            InvariantBroken("the prompt left text colour %d", TextColour());
        CheckRowsAbove();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterGraphicsMode();
    for (size_t i = 0; i < RowsAbove; ++i)
        FrameBuffer[i] = uint8_t(i % 251);
    std::memcpy(above, FrameBuffer, RowsAbove);
    DiscardKeys();
    for (std::string& key : KeysForBytes(data, size))
        PushKey(std::move(key));
    SetPollObserver(CheckRowsAbove);
    RunScripted(AskAgainAndAgain);
    SetPollObserver(nullptr);
    CheckRowsAbove();
    return 0;
}
