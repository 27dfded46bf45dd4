#include "history/history.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "cycling/cycle_clock.h"
#include "cycling/cycle_keys.h"
#include "history/delta_coding.h"
#include "history/step_log.h"
#include "palette/palette_panel.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "shell/editor_state.h"
#include "tile/zoom_view.h"

// Held as their bytes, which equal ranges share.
static_assert(std::has_unique_object_representations_v<CycleRanges>);

namespace {
// The document as bytes: the Tile's 404, the palette's 768, then the palette's ranges.
constexpr size_t TileBytes = 2 * TileWords;
constexpr size_t PaletteBytes = 768;
constexpr size_t RangesAt = TileBytes + PaletteBytes;
static_assert(HistoryDocumentBytes == RangesAt + sizeof(CycleRanges));
constexpr size_t DocumentBytes = HistoryDocumentBytes;
static_assert(DocumentBytes <= LongestDifference);
static_assert(LongestDeltaCode(DocumentBytes) <= LongestStepCode);

using Document = uint8_t[DocumentBytes];

Document beforePass;
// The DAC's change count when the palette was last copied into beforePass: while it stands
// still, so does the palette, and most passes need neither copy it nor compare it.
uint32_t paletteCopiedAt;
bool paletteCopied;
uint32_t paletteAtBegin;
// Before the oldest step the history holds: where undoing every step arrives.
Document beforeOldest;
uint8_t code[LongestStepCode];
// The pass took Ctrl+Z or Ctrl+Y, whose change is no step of its own.
bool historyMoved;

void TakeDocument(Document& document) {
    std::memcpy(document, editor.Tile, TileBytes);
    std::memcpy(document + TileBytes, DacEntries().data(), PaletteBytes);
    std::memcpy(document + RangesAt, &editor.cycleRanges, sizeof editor.cycleRanges);
}

bool RangesDiffer(const uint8_t* ranges) {
    return std::memcmp(ranges, &editor.cycleRanges, sizeof editor.cycleRanges) != 0;
}

// Shows the document as loading the tile and the palette from files does.
void PutDocument(const Document& document) {
    std::memcpy(editor.Tile, document, TileBytes);
    if (std::memcmp(DacEntries().data(), document + TileBytes, PaletteBytes) != 0) {
        OutPort(DacWriteIndexPort, 0);
        for (size_t i = 0; i < PaletteBytes; ++i)
            OutPort(DacDataPort, document[TileBytes + i]);
    }
    const bool rangesChanged = RangesDiffer(document + RangesAt);
    std::memcpy(&editor.cycleRanges, document + RangesAt, sizeof editor.cycleRanges);
    RestorePreview();
    ShowCursorInfo();
    ShowCurrentColour();
    Locate(20, 1);
    if (rangesChanged) {
        RestartCycling();
        ShowCyclingSetting();
    }
}

void ApplyStep(size_t size) {
    Document document;
    TakeDocument(document);
    ApplyDelta(code, size, document, DocumentBytes);
    PutDocument(document);
    historyMoved = true;
}
} // namespace

void ResetHistory() {
    ClearSteps();
    historyMoved = false;
    paletteCopied = false;
}

void BeginHistoryStep() {
    std::memcpy(beforePass, editor.Tile, TileBytes);
    std::memcpy(beforePass + RangesAt, &editor.cycleRanges, sizeof editor.cycleRanges);
    paletteAtBegin = DacChangeCount();
    if (!paletteCopied || paletteCopiedAt != paletteAtBegin) {
        std::memcpy(beforePass + TileBytes, DacEntries().data(), PaletteBytes);
        paletteCopiedAt = paletteAtBegin;
        paletteCopied = true;
    }
    // Whatever came before the first step (a recovered document, say) is where it starts.
    if (UndoableSteps() + RedoableSteps() == 0)
        std::memcpy(beforeOldest, beforePass, DocumentBytes);
}

void EndHistoryStep() {
    if (historyMoved) {
        historyMoved = false;
        return;
    }
    // Most keys change nothing: compared in place, before any copy.
    if (std::memcmp(beforePass, editor.Tile, TileBytes) == 0 &&
        (DacChangeCount() == paletteAtBegin ||
         std::memcmp(beforePass + TileBytes, DacEntries().data(), PaletteBytes) == 0) &&
        !RangesDiffer(beforePass + RangesAt))
        return;
    Document afterPass;
    TakeDocument(afterPass);
    const size_t size = EncodeDelta(beforePass, afterPass, DocumentBytes, code);
    if (size == 0)
        return;
    DropRedoableSteps();
    uint8_t dropped[LongestStepCode];
    while (!RoomForStep(size) && UndoableSteps() > 0)
        ApplyDelta(dropped, DropOldestStep(dropped), beforeOldest, DocumentBytes);
    PushStep(code, size);
}

void HandleHistoryKeys() {
    const bool undo = editor.lastKey == KeyCtrlZ;
    if (!undo && editor.lastKey != KeyCtrlY)
        return;
    const size_t size = undo ? StepBack(code) : StepForward(code);
    if (size == 0)
        HostBeep();
    else
        ApplyStep(size);
}

size_t HistoryMemory() {
    return StepLogCapacity() + sizeof beforePass + sizeof beforeOldest + sizeof code;
}

bool HistoryIsConsistent() {
    // Without steps the history starts from whatever the document is at the next key.
    if (UndoableSteps() + RedoableSteps() == 0)
        return true;
    Document document;
    std::memcpy(document, beforeOldest, DocumentBytes);
    size_t offset = 0;
    uint8_t step[LongestStepCode];
    for (int i = 0; i < UndoableSteps(); ++i) {
        const size_t size = ReadStepAt(offset, step);
        if (size == 0 || !ApplyDelta(step, size, document, DocumentBytes))
            return false;
    }
    if (offset != CurrentStepEnd())
        return false;
    Document probe{};
    for (int i = 0; i < RedoableSteps(); ++i) {
        const size_t size = ReadStepAt(offset, step);
        if (size == 0 || !ApplyDelta(step, size, probe, DocumentBytes))
            return false;
    }
    Document now;
    TakeDocument(now);
    return offset == StepBytes() && std::memcmp(document, now, DocumentBytes) == 0;
}
