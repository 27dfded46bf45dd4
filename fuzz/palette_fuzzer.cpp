// Any file loaded as a palette: every entry takes its three bytes from the file's first
// 768, the missing ones as 0, each kept to its low six bits; saving it again writes those
// components; the loaded file is left as it was.
#include <cstddef>
#include <cstdint>

#include "platform/ports.h"
#include "support/editor_invariants.h"
#include "support/file_run.h"
#include "support/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    WriteScratchFile("PAL", data, size);
    if (RunCheckedKeys("lPAL<Enter>sOUT<Enter>") != RunOutcome::Idle)
        InvariantBroken("the load ended the editor");

    Bytes want = PaddedTo(data, size, 768);
    for (uint8_t& byte : want)
        byte &= 63;
    if (Bytes(DacEntries().begin(), DacEntries().end()) != want)
        InvariantBroken("the palette is not the palette file's bytes");
    if (ReadScratchFile("OUT") != want)
        InvariantBroken("the saved palette is not the palette in force");
    if (ReadScratchFile("PAL") != Bytes(data, data + size))
        InvariantBroken("loading changed the palette file");
    LeaveScratchDirectory();
    return 0;
}
