// The recovery file's cost: one write (the record made, written beside the old file,
// flushed to the disk, renamed over it and the folder flushed), the same inside a shape
// tool, the record alone, and the check at a wait of the main loop when nothing changed,
// which runs on every idle poll.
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
#include "shell/editor_state.h"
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

// Inside a shape tool the record is the screen the main loop would show once Esc has left
// the tool, drawn aside for each write.
void RecoveryWriteInsideShapeTool(benchmark::State& state) {
    EditorWithWork work;
    DiscardKeys();
    PushKey("a"); // the run stops inside the line tool, waiting for its next key
    RunScripted([] {
        for (;;)
            MainLoopPass();
    });
    for (auto _ : state) {
        editor.currentColour = int16_t(editor.currentColour ^ 1); // a change the next wait writes
        UpdateRecoveryFile();
    }
}
BENCHMARK(RecoveryWriteInsideShapeTool)->Unit(benchmark::kMicrosecond);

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
