// Any bytes as a recovery file left by an earlier run. The first byte chooses whether the
// rest is taken as it is or first given the length and checksum it claims to have, so that
// the checks behind the checksum are reached too. The editor never crashes; a file it
// refuses is set aside (an empty one removed, a newer version's left as it is) and the
// editor starts fresh; a file it accepts is one the editor could have written: restored,
// the editor is at rest with the screen showing its state, and writing the record again
// gives back the same record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "recovery/recovery_record.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "support/editor_invariants.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

ScreenBytes startScreen;
RecoveryRecord record, again;

void FixLengthAndChecksum(std::string& bytes) {
    if (bytes.size() < 18)
        return;
    const uint32_t length = uint32_t(bytes.size());
    for (int k = 0; k < 4; ++k)
        bytes[10 + size_t(k)] = char(length >> (8 * k));
    const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4);
    for (int k = 0; k < 4; ++k)
        bytes[bytes.size() - 4 + size_t(k)] = char(crc >> (8 * k));
}

RunOutcome Run(const std::string& keys) {
    DiscardKeys();
    for (const char key : keys)
        PushKey(std::string(1, key));
    return RunScripted(RunEditor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const bool started = [] {
        StartEditor();
        std::memcpy(startScreen.data(), FrameBuffer, FrameBufferSize);
        return true;
    }();
    (void)started;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1)
        FixLengthAndChecksum(bytes);
    const bool accepted = DecodeRecoveryRecord(reinterpret_cast<const uint8_t*>(bytes.data()),
                                               bytes.size(), startScreen, record);
    if (accepted) {
        const std::string rewritten = EncodeRecoveryRecord(record, startScreen);
        if (!DecodeRecoveryRecord(reinterpret_cast<const uint8_t*>(rewritten.data()),
                                  rewritten.size(), startScreen, again) ||
            std::memcmp(&record, &again, sizeof record) != 0)
            InvariantBroken("an accepted record does not survive being written again");
    }

    EnterScratchDirectory();
    const fs::path state = fs::path(ScratchDirectoryPath()) / "state";
    fs::create_directories(state);
    WriteScratchFile("state/left.recovery", bytes.data(), bytes.size());
    SetStateFolder(state.string());
    if (Run("y") != RunOutcome::Idle)
        InvariantBroken("the start ended the editor");
    CheckStateInvariants();
    if (accepted) {
        CheckRestingEditor(OpenDescriptorCount());
        if (std::memcmp(FrameBuffer, record.screen.data(), FrameBufferSize) != 0 ||
            DacEntries() != record.palette ||
            std::memcmp(editor.Tile, record.tile.data(), sizeof editor.Tile) != 0)
            InvariantBroken("the restored editor is not the record");
    } else {
        // An empty file holds no work and goes; a newer version's stays as it is; anything
        // else refused is set aside.
        const bool newer =
            IsLaterRecoveryVersion(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const bool kept = fs::exists(fs::symlink_status(state / "left.recovery"));
        const bool setAside = fs::exists(state / "left.recovery.bad");
        if (bytes.empty() ? kept || setAside : newer ? !kept || setAside : kept || !setAside)
            InvariantBroken("a refused file was not dealt with as its kind is");
        if (std::memcmp(FrameBuffer, startScreen.data(), FrameBufferSize) != 0 ||
            DacEntries() != DefaultPalette())
            InvariantBroken("a refused file changed the start");
    }
    SetStateFolder("");
    Run(""); // lets go of the file before the folder goes
    LeaveScratchDirectory();
    return 0;
}
