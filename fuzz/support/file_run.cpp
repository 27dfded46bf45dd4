#include "support/file_run.h"

#include <fstream>
#include <iterator>

#include "platform/keyboard.h"
#include "platform/script/key_script.h"
#include "shell/main_loop.h"
#include "support/editor_invariants.h"
#include "support/scratch_directory.h"

RunOutcome RunCheckedKeys(std::string_view script) {
    const KeyScript keys = ParseKeyScript(script);
    if (!keys.ok)
        InvariantBroken("bad key script: %s", keys.error.c_str());
    DiscardKeys();
    for (const std::string& key : keys.keys)
        PushKey(key);
    const int descriptors = OpenDescriptorCount();
    WatchEditorPolls(descriptors);
    const RunOutcome outcome = RunScripted(RunEditor);
    StopWatchingEditorPolls();
    CheckStateInvariants();
    if (OpenDescriptorCount() != descriptors)
        InvariantBroken("%d descriptors open after the run, %d before", OpenDescriptorCount(),
                        descriptors);
    return outcome;
}

Bytes ReadScratchFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes PaddedTo(const uint8_t* data, size_t length, size_t size) {
    Bytes bytes(size, 0);
    for (size_t i = 0; i < length && i < size; ++i)
        bytes[i] = data[i];
    return bytes;
}
