// Any file loaded as a screen image: the length its header gives is stored from byte 0 of
// video memory on, as far as the file holds it, and nothing beyond; a file shorter than its
// header says ends the program cleanly, and so does one shorter than the header itself,
// with video memory untouched.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "files/formats.h"
#include "platform/screen.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "support/editor_invariants.h"
#include "support/file_run.h"
#include "support/scratch_directory.h"

namespace {
// A fatal report goes on the row after the text cursor: row 2.
constexpr size_t ReportStart = 8 * ScreenWidth, ReportEnd = 16 * ScreenWidth;

void LoadTheImage() {
    Locate(1, 1);
    LoadScreenImage("IMG");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    WriteScratchFile("IMG", data, size);
    // A pattern that no load of fewer bytes could leave in place by chance.
    for (int i = 0; i < VideoMemorySize; ++i)
        VideoMemory[i] = uint8_t(i * 7 + 3);
    Bytes want(VideoMemory, VideoMemory + VideoMemorySize);
    bool complete = false;
    if (size >= 7) {
        const size_t length = size_t(data[5] | data[6] << 8);
        const size_t held = length < size - 7 ? length : size - 7;
        std::memcpy(want.data(), data + 7, held);
        complete = held == length;
    }

    const int descriptors = OpenDescriptorCount();
    const RunOutcome outcome = RunScripted(LoadTheImage);
    if (OpenDescriptorCount() != descriptors)
        InvariantBroken("%d descriptors open after the load, %d before", OpenDescriptorCount(),
                        descriptors);
    if (complete && outcome != RunOutcome::Idle)
        InvariantBroken("a complete image ended the program");
    if (!complete && outcome != RunOutcome::Ended)
        InvariantBroken("an incomplete image did not end the program");
    if (!complete)
        std::memcpy(want.data() + ReportStart, VideoMemory + ReportStart, ReportEnd - ReportStart);
    if (std::memcmp(VideoMemory, want.data(), VideoMemorySize) != 0)
        InvariantBroken("video memory is not the image's bytes");
    LeaveScratchDirectory();
    return 0;
}
