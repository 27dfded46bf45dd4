#include "files/palette_files.h"

#include <cstdint>
#include <string>

#include "cycling/cycle_clock.h"
#include "cycling/cycle_keys.h"
#include "files/file_prompt.h"
#include "files/palette_cycles.h"
#include "palette/palette_panel.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "recovery/recovery.h"
#include "shell/editor_state.h"

namespace {
constexpr int16_t PaletteFile = 1;
constexpr uint16_t PaletteBytes = 768;
} // namespace

void LoadPalette() {
    const std::string name = AskFileName("Palette Name: ");
    if (TrimLeft(name).empty()) {
        EndFilePrompt();
        return;
    }
    try {
        ReadPaletteFile(name);
    } catch (const FileFailure& failure) {
        ShowFileFailure(failure.message);
        EndFilePrompt();
        return;
    }
    // The palette is loaded whatever its ranges' file holds; a file that cannot be used
    // leaves it without ranges, and it is not the palette as saved.
    try {
        editor.cycleRanges = ReadPaletteCycles(name);
        MarkPaletteSaved();
    } catch (const FileFailure& failure) {
        editor.cycleRanges = CycleRanges{};
        ShowFileFailure(failure.message);
    }
    RestartCycling();
    // The readout and the cycling cells are on rows the prompt may have written to, so
    // they come after them.
    EndFilePrompt();
    ShowCurrentColour();
    Locate(20, 1); // where blanking the MessageRow leaves the text cursor
    ShowCyclingSetting();
}

void SavePalette() {
    const std::string name = AskFileName("Palette Name: ");
    if (!TrimLeft(name).empty()) {
        try {
            WritePaletteFile(name);
            WritePaletteCycles(name, editor.cycleRanges);
            MarkPaletteSaved();
        } catch (const FileFailure& failure) {
            ShowFileFailure(failure.message);
        }
    }
    EndFilePrompt();
}

// All 768 bytes are read before the first goes to the DAC, so a failure leaves the palette
// as it was. The device keeps the low six bits of each byte.
void ReadPaletteFile(std::string_view name) {
    uint8_t bytes[PaletteBytes];
    try {
        OpenFile(name, PaletteFile, ReadMode); // proves that the file exists
        CloseFile(PaletteFile);
        OpenFile(name, PaletteFile, UpdateMode);
        // Gone since the check: the open made an empty file, which is no palette.
        if (FileWasCreated(PaletteFile)) {
            DiscardFile(PaletteFile);
            throw FileFailure{"File not found"};
        }
        ReadBytes(PaletteFile, bytes, PaletteBytes);
        CloseFile(PaletteFile);
    } catch (const FileFailure&) {
        CloseFile(PaletteFile);
        throw;
    }
    // The write index runs on by itself through all 256 entries.
    OutPort(DacWriteIndexPort, 0);
    for (const uint8_t byte : bytes)
        OutPort(DacDataPort, byte);
}

void WritePaletteFile(std::string_view name) {
    try {
        OpenFile(name, PaletteFile, UpdateMode);
        for (int entry = 0; entry < 256; ++entry) {
            OutPort(DacReadIndexPort, uint8_t(entry));
            for (int component = 0; component < 3; ++component) {
                const uint8_t byte = InPort(DacDataPort);
                WriteBytes(PaletteFile, &byte, 1);
            }
        }
        CloseFile(PaletteFile);
    } catch (const FileFailure&) {
        DiscardFile(PaletteFile);
        throw;
    }
}
