// Any key sequence a person can type: the real editor on the script host, checked on
// every poll, in a scratch directory of its own so that the names typed at the prompts
// stay there.
#include <cstddef>
#include <cstdint>

#include "platform/keyboard.h"
#include "platform/script/script_host.h"
#include "shell/main_loop.h"
#include "support/editor_invariants.h"
#include "support/key_alphabet.h"
#include "support/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    DiscardKeys();
    for (std::string& key : KeysForBytes(data, size))
        PushKey(std::move(key));
    const int descriptors = OpenDescriptorCount();
    WatchEditorPolls(descriptors);
    RunScripted(RunEditor);
    StopWatchingEditorPolls();
    CheckStateInvariants();
    if (OpenDescriptorCount() != descriptors)
        InvariantBroken("%d descriptors open after the run, %d before", OpenDescriptorCount(),
                        descriptors);
    LeaveScratchDirectory();
    return 0;
}
