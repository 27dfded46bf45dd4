// The recovery file's cost: one write (the record made, written beside the old file,
// flushed to the disk, renamed over it and the folder flushed), the record alone, and the
// check at a wait of the main loop when nothing changed, which runs on every idle poll.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/keyboard.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "recovery/recovery.h"
#include "recovery/recovery_record.h"
#include "shell/main_loop.h"

namespace {

namespace fs = std::filesystem;

// An editor with unsaved work and its recovery file in a folder of its own.
struct EditorWithWork {
    fs::path folder;
    EditorWithWork() {
        folder =
            fs::temp_directory_path() / ("tesselcraft-recovery-bench-" + std::to_string(getpid()));
        fs::remove_all(folder);
        SetStateFolder(folder.string());
        DiscardKeys();
        for (const char* key : {"e", "m", "m", " ", "a", "\r", "b", "+", "+", "\r"})
            PushKey(key);
        RunScripted(RunEditor);
    }
    ~EditorWithWork() {
        SetStateFolder("");
        RunScripted([] { OfferRecovery(); });
        fs::remove_all(folder);
    }
};

void RecoveryWrite(benchmark::State& state) {
    EditorWithWork work;
    for (auto _ : state) {
        FrameBuffer[3] ^= 1; // a change the next wait writes
        UpdateRecoveryFile();
    }
}
BENCHMARK(RecoveryWrite)->Unit(benchmark::kMicrosecond);

void RecoveryRecordEncoding(benchmark::State& state) {
    static ScreenBytes startScreen;
    static RecoveryRecord record;
    StartEditor();
    std::memcpy(startScreen.data(), FrameBuffer, FrameBufferSize);
    std::memcpy(record.screen.data(), FrameBuffer, FrameBufferSize);
    // A busy tile: every magnified cell differs from the start screen.
    for (int y = 21; y < 120; ++y)
        for (int x = 21; x < 120; ++x)
            record.screen[size_t(y * ScreenWidth + x)] = uint8_t(x * y);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeRecoveryRecord(record, startScreen));
}
BENCHMARK(RecoveryRecordEncoding)->Unit(benchmark::kMicrosecond);

void RecoveryCheckWithoutChange(benchmark::State& state) {
    EditorWithWork work;
    for (auto _ : state)
        UpdateRecoveryFile();
}
BENCHMARK(RecoveryCheckWithoutChange);

} // namespace
