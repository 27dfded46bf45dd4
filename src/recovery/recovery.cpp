#include "recovery/recovery.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/text_shadow.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_record.h"
#include "shell/editor_state.h"

// Compared and copied as plain bytes.
static_assert(std::has_unique_object_representations_v<RecoveryRecord>);

namespace {

bool active;
// The screen every session starts with; records hold theirs as differences from it.
ScreenBytes startScreen;
// The baselines of this session, kept in `current`, and the editor as last written (or
// tried to be written).
RecoveryRecord current, lastSeen;
// What a file left by an earlier run holds, while it is offered.
RecoveryRecord offered;

// The fields before the document in a record.
void CaptureFields(RecoveryRecord& r) {
    r.lineStart = editor.lineStart;
    r.lineEnd = editor.lineEnd;
    r.boxOption = editor.boxOption;
    r.fillOption = editor.fillOption;
    r.circleCentre = editor.circleCentre;
    r.circleFill = editor.circleFill;
    r.circleRadius = editor.circleRadius;
    r.paletteCol = editor.paletteCol;
    r.paletteRow = editor.paletteRow;
    r.cursor = editor.cursor;
    r.mode = editor.mode;
    r.pixelTool = editor.pixelTool;
    r.currentColour = editor.currentColour;
    r.textRow = int16_t(TextRow());
    r.textColumn = int16_t(TextColumn());
    r.textColour = int16_t(TextColour());
    r.repeatLayout = editor.repeatLayout;
    r.symmetry = editor.symmetry;
    r.brushWidth = editor.brushWidth;
    r.brushHeight = editor.brushHeight;
    r.cycleRanges = editor.cycleRanges;
    r.cyclingPaused = editor.cyclingPaused;
    std::memcpy(r.brushPixels.data(), editor.brushPixels, sizeof editor.brushPixels);
}

void Capture(RecoveryRecord& r) {
    CaptureFields(r);
    std::memcpy(r.tile.data(), editor.Tile, sizeof editor.Tile);
    r.palette = DacEntries();
    std::memcpy(r.screen.data(), FrameBuffer, FrameBufferSize);
}

// Checked at every wait of the main loop, so it compares in place rather than copying.
bool UnchangedSinceLastSeen() {
    if (std::memcmp(FrameBuffer, lastSeen.screen.data(), FrameBufferSize) != 0 ||
        std::memcmp(editor.Tile, lastSeen.tile.data(), sizeof editor.Tile) != 0 ||
        DacEntries() != lastSeen.palette || current.savedTile != lastSeen.savedTile ||
        current.savedPalette != lastSeen.savedPalette ||
        current.savedCycleRanges != lastSeen.savedCycleRanges)
        return false;
    CaptureFields(current);
    return std::memcmp(&current, &lastSeen, offsetof(RecoveryRecord, tile)) == 0;
}

// The palette and its cycle ranges are one document.
bool UnsavedWork(const RecoveryRecord& r) {
    const bool paletteAsStarted =
        r.palette == r.startPalette && r.cycleRanges == r.startCycleRanges;
    const bool paletteAsSaved = r.palette == r.savedPalette && r.cycleRanges == r.savedCycleRanges;
    return (r.tile != r.startTile && r.tile != r.savedTile) ||
           (!paletteAsStarted && !paletteAsSaved);
}

void Restore(const RecoveryRecord& r) {
    editor.lineStart = r.lineStart;
    editor.lineEnd = r.lineEnd;
    editor.boxOption = r.boxOption;
    editor.fillOption = r.fillOption;
    editor.circleCentre = r.circleCentre;
    editor.circleFill = r.circleFill;
    editor.circleRadius = r.circleRadius;
    editor.paletteCol = r.paletteCol;
    editor.paletteRow = r.paletteRow;
    editor.cursor = r.cursor;
    editor.mode = r.mode;
    editor.pixelTool = r.pixelTool;
    editor.currentColour = r.currentColour;
    editor.repeatLayout = r.repeatLayout;
    editor.symmetry = r.symmetry;
    editor.brushWidth = r.brushWidth;
    editor.brushHeight = r.brushHeight;
    editor.cycleRanges = r.cycleRanges;
    editor.cyclingPaused = r.cyclingPaused;
    std::memcpy(editor.brushPixels, r.brushPixels.data(), sizeof editor.brushPixels);
    std::memcpy(editor.Tile, r.tile.data(), sizeof editor.Tile);
    OutPort(DacWriteIndexPort, 0);
    for (const uint8_t component : r.palette)
        OutPort(DacDataPort, component);
    std::memcpy(FrameBuffer, r.screen.data(), FrameBufferSize);
    ReadTextShadowFromScreen();
    Locate(r.textRow, r.textColumn);
    SetTextColour(r.textColour);
}

// While the question or the message waits, a window close request waits too, as it does
// for the name prompt: "x" would only be dropped here.
struct LineInputWhileAsking {
    LineInputWhileAsking() { SetLineInputActive(true); }
    ~LineInputWhileAsking() { SetLineInputActive(false); }
};

void BlankMessageRow() {
    Locate(19, 2);
    PrintText(Spaces(30), true);
}

// Asks as the quit prompt does; true for "y", false for "n", other keys dropped.
bool AskToRestore() {
    LineInputWhileAsking asking;
    Locate(19, 2);
    PrintText("Restore unsaved tile? [y/n]", true);
    for (;;) {
        editor.lastKey = PollKey();
        const std::string key = LowerCase(editor.lastKey);
        if (key == "y" || key == "n") {
            BlankMessageRow();
            return key == "y";
        }
    }
}

void ReportUnreadable() {
    LineInputWhileAsking asking;
    Locate(19, 2);
    PrintText("Recovery file unreadable", true);
    editor.lastKey = WaitKey();
    BlankMessageRow();
}

} // namespace

void OfferRecovery() {
    const std::string folder = HostStateFolder();
    StartRecoverySession(folder);
    active = !folder.empty();
    std::memcpy(startScreen.data(), FrameBuffer, FrameBufferSize);
    std::memcpy(current.startTile.data(), editor.Tile, sizeof editor.Tile);
    current.savedTile = current.startTile;
    current.startPalette = DacEntries();
    current.savedPalette = current.startPalette;
    current.startCycleRanges = editor.cycleRanges;
    current.savedCycleRanges = current.startCycleRanges;
    Capture(current);
    lastSeen = current;
    if (!active)
        return;

    std::string bytes;
    const Leftover leftover = ClaimNewestLeftover(bytes);
    if (leftover == Leftover::None)
        return;
    // A fresh start leaves the text where the start screen left it.
    const int row = TextRow(), column = TextColumn();
    if (leftover == Leftover::Readable &&
        DecodeRecoveryRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                             startScreen, offered)) {
        if (AskToRestore()) {
            Restore(offered);
            AdoptClaimedFile();
            current = offered;
            lastSeen = offered;
            return;
        }
        RemoveClaimedFile();
    } else {
        SetClaimedFileAside();
        ReportUnreadable();
    }
    Locate(row, column);
}

void UpdateRecoveryFile() {
    if (!active || UnchangedSinceLastSeen())
        return;
    Capture(current);
    lastSeen = current;
    // A write that fails is tried again at the next change, not at every wait.
    if (UnsavedWork(current))
        WriteSessionFile(EncodeRecoveryRecord(current, startScreen));
    else if (SessionFileExists())
        RemoveSessionFile();
}

void DiscardRecoveryFile() {
    if (active)
        RemoveSessionFile();
}

void MarkTileSaved() {
    std::memcpy(current.savedTile.data(), editor.Tile, sizeof editor.Tile);
}

void MarkPaletteSaved() {
    current.savedPalette = DacEntries();
    current.savedCycleRanges = editor.cycleRanges;
}
