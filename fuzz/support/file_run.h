#pragma once
// Running the editor on a file the fuzzer made: the file's bytes in a scratch directory,
// the keys that load it, every poll checked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/script_host.h"

using Bytes = std::vector<uint8_t>;

// Starts the editor afresh with the keys of a key script queued and runs it, checking the
// invariants on every poll; the descriptors open afterwards must be those open before.
RunOutcome RunCheckedKeys(std::string_view script);

Bytes ReadScratchFile(const std::string& name);
// The first `size` bytes of data, the missing ones as 0.
Bytes PaddedTo(const uint8_t* data, size_t length, size_t size);
