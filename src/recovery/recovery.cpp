#include "recovery/recovery.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/text_shadow.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_record.h"
#include "shell/editor_state.h"
#include "shell/message_rows.h"
#include "shell/screen_layout.h"
#include "shell/whole_screen.h"
#include "tile/zoom_view.h"

// Compared and copied as plain bytes.
static_assert(std::has_unique_object_representations_v<RecoveryRecord>);

namespace {

bool active;
// Why no work is kept on a host that would keep it ("HOME not set").
std::string noFolderReason;
// The screen every session starts with; records hold theirs as differences from it.
ScreenBytes startScreen;
// The baselines of this session, kept in `current`, and the editor as last written (or
// tried to be written).
RecoveryRecord current, lastSeen;
// What a file left by an earlier run holds, while it is offered.
RecoveryRecord offered;
// The highest sequence of any record this session has seen or written.
uint64_t lastSequence;
// A trouble with the recovery file, for the MessageRow at the next wait that leaves it
// free; each kind is said once a session. It shows until a prompt or a question takes the
// row, or the trouble is over.
std::string note;
bool noteShown, saidNotKept, saidNotRemoved;
// The screen the running tool ends on, and its tile cursor then; null outside such a tool.
const WholeScreen* screenToolLeaves;
GridPoint cursorToolLeaves;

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

// Inside a shape tool the screen shows the tool, and the record the main loop's screen that
// Esc would leave: the tile put back, the fixed screen drawn, the picture commands in
// EditMode. A restore comes back at the main loop, with the tool's changes to the palette
// and the settings, not in the middle of the tool.
void CaptureAsLeftByEsc(RecoveryRecord& r) {
    static WholeScreen shown;
    KeepWholeScreen(shown);
    const int16_t panel = editor.panelKind;
    RestorePreview();
    DrawScreen();
    editor.panelKind = PicturePanel;
    if (editor.mode == EditMode)
        ShowPictureCommands();
    Capture(r);
    editor.panelKind = panel;
    PutWholeScreenBack(shown);
}

// Inside a tool that ends on the screen it began on, that screen, with the tile cursor
// where the tool leaves it.
void CaptureAsToolLeavesIt(RecoveryRecord& r) {
    static WholeScreen shown;
    KeepWholeScreen(shown);
    const GridPoint cursor = editor.cursor;
    PutWholeScreenBack(*screenToolLeaves);
    editor.cursor = cursorToolLeaves;
    Capture(r);
    editor.cursor = cursor;
    PutWholeScreenBack(shown);
}

bool InsideTool() {
    return editor.panelKind != PicturePanel || screenToolLeaves;
}

// Checked at every wait, so it compares in place rather than copying. Inside a tool the
// screen and the text cursor are the tool's, so only the state is compared.
bool UnchangedSinceLastSeen() {
    const bool insideTool = InsideTool();
    if ((!insideTool && std::memcmp(FrameBuffer, lastSeen.screen.data(), FrameBufferSize) != 0) ||
        std::memcmp(editor.Tile, lastSeen.tile.data(), sizeof editor.Tile) != 0 ||
        DacEntries() != lastSeen.palette || current.savedTile != lastSeen.savedTile ||
        current.savedPalette != lastSeen.savedPalette ||
        current.savedCycleRanges != lastSeen.savedCycleRanges)
        return false;
    CaptureFields(current);
    const auto* now = reinterpret_cast<const uint8_t*>(&current);
    const auto* seen = reinterpret_cast<const uint8_t*>(&lastSeen);
    if (!insideTool)
        return std::memcmp(now, seen, offsetof(RecoveryRecord, tile)) == 0;
    constexpr size_t textFrom = offsetof(RecoveryRecord, textRow);
    constexpr size_t textTo = offsetof(RecoveryRecord, repeatLayout);
    return std::memcmp(now, seen, textFrom) == 0 &&
           std::memcmp(now + textTo, seen + textTo, offsetof(RecoveryRecord, tile) - textTo) == 0;
}

// Never less than one past any record seen, so that a clock set back cannot make a newer
// record look older than one written before it.
uint64_t NextSequence() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    lastSequence = std::max(uint64_t(std::max<int64_t>(nanoseconds, 0)), lastSequence + 1);
    return lastSequence;
}

// Why the folder refused a write, in a few words.
std::string WhyNotWritten(int error) {
    switch (error) {
    case EROFS:
        return "read-only";
    case EACCES:
    case EPERM:
        return FolderBelongsToAnotherUser() ? "not your folder" : "read-only";
    case ENOSPC:
    case EDQUOT:
        return "disk full";
    case ENOENT: // a link to nothing on the way, where a folder should be
        return "broken link";
    case ENOTDIR:
        return "not a folder";
    default:
        return "cannot write";
    }
}

void Note(bool& said, const std::string& text) {
    if (said)
        return;
    said = true;
    note = text;
}

// Writes the MessageRow's 30 cells, the text cursor and colour staying as they were.
void PrintOnMessageRow(const std::string& text) {
    const int row = TextRow(), column = TextColumn(), colour = TextColour();
    Locate(19, 2);
    SetTextColour(editor.textColour);
    PrintText(text + Spaces(int(30 - std::min<size_t>(text.size(), 30))), false);
    Locate(row, column);
    SetTextColour(colour);
}

void ShowNote() {
    PrintOnMessageRow(note);
    note.clear();
    noteShown = true;
}

// The row as the editor shows it without the note.
void TakeNoteAway() {
    if (noteShown)
        PrintOnMessageRow("");
    noteShown = false;
}

// Takes the editor as the main loop would show it now.
void CaptureCurrent() {
    if (screenToolLeaves)
        CaptureAsToolLeavesIt(current);
    else if (InsideTool())
        CaptureAsLeftByEsc(current);
    else
        Capture(current);
    lastSeen = current;
}

// Brings the recovery file up to date with the editor as the main loop would show it now.
void KeepWork(bool messageRowFree) {
    if ((active || (!noFolderReason.empty() && !saidNotKept)) && !UnchangedSinceLastSeen()) {
        CaptureCurrent();
        // A write that fails is tried again at the next change, not at every wait.
        if (HoldsUnsavedWork(current)) {
            const auto write = [] {
                return active ? WriteSessionFile(
                                    EncodeRecoveryRecord(current, startScreen, NextSequence()))
                              : ENOENT;
            };
            const int error = write();
            if (error != 0) {
                Note(saidNotKept,
                     "Work not kept: " + (active ? WhyNotWritten(error) : noFolderReason));
            } else if (noteShown) { // the trouble is over: the file holds the row without it
                TakeNoteAway();
                CaptureCurrent();
                write();
            }
        } else if (SessionFileExists() && RemoveSessionFile() != 0) {
            Note(saidNotRemoved, "Recovery file not removed");
        }
    }
    if (!messageRowFree)
        TakeNoteAway();
    else if (!note.empty())
        ShowNote();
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

// A report at the start, with the file's name below it where one is given; it waits for a
// key, then the rows are as they were. The name goes on row 21, which is a whole row for
// it: row 20 holds the colour readout.
void ReportAtStart(const std::string& text, const std::string& name = "") {
    LineInputWhileAsking asking;
    KeepMessageRows();
    Locate(19, 2);
    PrintText(text, true);
    if (!name.empty()) {
        PrintText(Spaces(TextColumns - 1), true);
        PrintText(name, true);
    }
    editor.lastKey = WaitKey();
    PutBackMessageRows();
}

std::string WhyNotOpened(int error) {
    return error == EACCES || error == EPERM ? "Recovery file: no permission"
                                             : "Recovery file: cannot be read";
}

const uint8_t* BytesOf(const Leftover& leftover) {
    return reinterpret_cast<const uint8_t*>(leftover.bytes.data());
}

// Says what stays as it is and sets aside what is damaged; gives the newest sound file,
// whose record is in `offered`, or null.
const Leftover* SortOutLeftovers(const std::vector<Leftover>& leftovers) {
    static RecoveryRecord record;
    const Leftover* newest = nullptr;
    uint64_t newestSequence = 0;
    bool damaged = false;
    std::vector<std::pair<std::string, std::string>> reports;
    for (const Leftover& leftover : leftovers) {
        uint64_t sequence = 0;
        if (leftover.kind == Leftover::Refused) {
            reports.push_back({WhyNotOpened(leftover.error), leftover.name});
        } else if (leftover.kind == Leftover::Readable &&
                   IsLaterRecoveryVersion(BytesOf(leftover), leftover.bytes.size())) {
            reports.push_back({"Recovery file: newer version", leftover.name});
        } else if (leftover.kind == Leftover::Readable &&
                   DecodeRecoveryRecord(BytesOf(leftover), leftover.bytes.size(), startScreen,
                                        record, &sequence)) {
            lastSequence = std::max(lastSequence, sequence);
            if (!newest || sequence > newestSequence) {
                newest = &leftover;
                newestSequence = sequence;
                offered = record;
            }
        } else {
            SetClaimedFileAside(leftover.name);
            damaged = true;
        }
    }
    // Only the file offered stays held while the reports and the question wait.
    LetClaimedFilesGo(newest ? newest->name : "");
    for (const auto& [text, name] : reports)
        ReportAtStart(text, name);
    if (damaged)
        ReportAtStart("Recovery file unreadable");
    return newest;
}

} // namespace

void OfferRecovery() {
    const std::string folder = HostStateFolder();
    StartRecoverySession(folder);
    active = !folder.empty();
    noFolderReason = active ? "" : HostNoStateFolderReason();
    lastSequence = 0;
    note.clear();
    noteShown = saidNotKept = saidNotRemoved = false;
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

    // A fresh start leaves the text where the start screen left it.
    const int row = TextRow(), column = TextColumn();
    const std::vector<Leftover> leftovers = ClaimLeftovers();
    if (const Leftover* newest = SortOutLeftovers(leftovers)) {
        if (AskToRestore()) {
            Restore(offered);
            AdoptClaimedFile(newest->name);
            current = offered;
            lastSeen = offered;
            return;
        }
        if (RemoveClaimedFile(newest->name) != 0)
            ReportAtStart("Recovery file not removed");
    }
    Locate(row, column);
}

void UpdateRecoveryFile() {
    KeepWork(true);
}

void UpdateRecoveryFileBeforeAsking() {
    KeepWork(false);
}

void SetScreenAToolLeaves(const WholeScreen* screen, GridPoint cursor) {
    screenToolLeaves = screen;
    cursorToolLeaves = cursor;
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
