// Any file loaded as a picture: the Tile takes the file's first 404 bytes, the missing ones
// as 0, with its header kept at 20 by 20; the views show it; saving it again writes those
// bytes back; the loaded file is left as it was.
#include <cstddef>
#include <cstdint>

#include "shell/editor_state.h"
#include "support/editor_invariants.h"
#include "support/file_run.h"
#include "support/scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    WriteScratchFile("PIC", data, size);
    if (RunCheckedKeys("elPIC<Enter>sOUT<Enter>") != RunOutcome::Idle)
        InvariantBroken("the load ended the editor");

    Bytes want = PaddedTo(data, size, 2 * TileWords);
    want[0] = TileSize, want[1] = 0, want[2] = TileSize, want[3] = 0;
    const auto* tile = reinterpret_cast<const uint8_t*>(editor.Tile);
    if (Bytes(tile, tile + 2 * TileWords) != want)
        InvariantBroken("the Tile is not the picture file's bytes");
    if (ReadScratchFile("OUT") != want)
        InvariantBroken("the saved picture is not the Tile");
    if (ReadScratchFile("PIC") != Bytes(data, data + size))
        InvariantBroken("loading changed the picture file");
    LeaveScratchDirectory();
    return 0;
}
