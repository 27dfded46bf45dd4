#pragma once
// What the recovery tests share: a look at everything a restored editor must give back, and
// a test folder with a state folder in it, whose files the tests list and feed to the editor
// a piece of typing at a time.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_harness.h"
#include "file_test_support.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/script/key_script.h"
#include "platform/video.h"
#include "shell/editor_state.h"

namespace recovery_session {

namespace fs = std::filesystem;

// Everything a restored editor must give back: screen, palette, state with the brush and the
// cycle ranges, text cursor.
struct Seen {
    std::vector<uint8_t> screen;
    std::array<uint8_t, 768> palette;
    std::vector<int16_t> fields;
    std::vector<uint16_t> tile;
    std::vector<uint8_t> brushPixels;
    CycleRanges cycleRanges;

    bool operator==(const Seen&) const = default;
};

inline Seen Look() {
    Seen seen;
    seen.screen.assign(FrameBuffer, FrameBuffer + FrameBufferSize);
    seen.palette = DacEntries();
    const EditorState& e = editor;
    seen.fields = {e.lineStart.x,
                   e.lineStart.y,
                   e.lineEnd.x,
                   e.lineEnd.y,
                   e.boxOption,
                   e.fillOption,
                   e.circleCentre.x,
                   e.circleCentre.y,
                   e.circleFill,
                   e.circleRadius,
                   e.paletteCol,
                   e.paletteRow,
                   e.cursor.x,
                   e.cursor.y,
                   e.mode,
                   e.pixelTool,
                   e.currentColour,
                   e.panelKind,
                   e.repeatLayout,
                   e.symmetry,
                   e.brushWidth,
                   e.brushHeight,
                   e.cyclingPaused,
                   int16_t(TextRow()),
                   int16_t(TextColumn()),
                   int16_t(TextColour())};
    seen.tile.assign(std::begin(e.Tile), std::end(e.Tile));
    seen.brushPixels.assign(std::begin(e.brushPixels), std::end(e.brushPixels));
    seen.cycleRanges = e.cycleRanges;
    return seen;
}

// The editor shows what `plain` shows but for the MessageRow, which says `note`.
inline void ExpectPlainWithNote(const Seen& plain, const std::string& note) {
    EXPECT_EQ(TextAt(19, 2, 30), note + std::string(30 - note.size(), ' '));
    Seen seen = Look(), expected = plain;
    for (int y = 18 * 8; y < 19 * 8; ++y)
        for (int x = 8; x < 32 * 8; ++x)
            expected.screen[size_t(y * ScreenWidth + x)] = seen.screen[size_t(y * ScreenWidth + x)];
    EXPECT_TRUE(seen == expected) << "beside the note the editor is as without it";
}

inline Seen FreshStart() {
    SetStateFolder("");
    RunKeys("");
    return Look();
}

class Recovery : public InTempDirectory {
  protected:
    void SetUp() override {
        InTempDirectory::SetUp();
        state = directory / "state";
        SetStateFolder(state.string());
    }
    void TearDown() override {
        SetStateFolder("");
        SetKeyRefill(nullptr);
        InTempDirectory::TearDown();
    }

    std::vector<fs::path> Files(const std::string& ending = ".recovery") const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(state, error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > ending.size() &&
                name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path OnlyFile() const {
        const std::vector<fs::path> files = Files();
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path{} : files[0];
    }

    // Runs the editor with each piece of script given at a wait of the main loop, the next
    // only once the one before has been taken; tells after each piece whether a recovery
    // file stood.
    RunOutcome RunInSteps(const std::vector<std::string>& pieces,
                          std::vector<bool>* present = nullptr) {
        static const std::vector<std::string>* queued;
        static size_t next;
        static std::vector<bool> filePresent;
        static fs::path folder;
        queued = &pieces;
        next = 1;
        folder = state;
        filePresent.clear();
        SetKeyRefill([]() -> bool {
            std::error_code error;
            bool found = false;
            for (const auto& entry : fs::directory_iterator(folder, error))
                found = found || entry.path().extension() == ".recovery";
            filePresent.push_back(found);
            if (next == queued->size())
                return false;
            for (const std::string& key : ParseKeyScript((*queued)[next++]).keys)
                PushKey(key);
            return true;
        });
        const RunOutcome outcome = RunKeys(pieces.empty() ? "" : pieces[0]);
        SetKeyRefill(nullptr);
        if (present)
            *present = filePresent;
        return outcome;
    }

    fs::path state;
};

} // namespace recovery_session
