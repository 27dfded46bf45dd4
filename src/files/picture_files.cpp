#include "files/picture_files.h"

#include <cstdint>

#include "files/file_prompt.h"
#include "platform/files.h"
#include "platform/text.h"
#include "recovery/recovery.h"
#include "shell/editor_state.h"
#include "tile/zoom_view.h"

namespace {
constexpr int16_t PictureFile = 1;
constexpr uint16_t PictureBytes = 2 * TileWords;

// Reads the file's first 404 bytes, missing ones as 0, and leaves the Tile alone: it is
// replaced only once every read has succeeded.
void ReadPictureFile(const std::string& name, uint8_t (&bytes)[PictureBytes]) {
    try {
        OpenFile(name, PictureFile, ReadMode); // proves that the file exists
        CloseFile(PictureFile);
        OpenFile(name, PictureFile, UpdateMode);
        // Gone since the check: the open made an empty file, which is no picture.
        if (FileWasCreated(PictureFile)) {
            DiscardFile(PictureFile);
            throw FileFailure{"File not found"};
        }
        ReadBytes(PictureFile, bytes, PictureBytes);
        CloseFile(PictureFile);
    } catch (const FileFailure&) {
        CloseFile(PictureFile);
        throw;
    }
}

void WritePictureFile(const std::string& name) {
    try {
        OpenFile(name, PictureFile, UpdateMode);
        for (const uint16_t word : editor.Tile) {
            const uint8_t bytes[2] = {uint8_t(word & 0xFF), uint8_t(word >> 8)};
            WriteBytes(PictureFile, bytes, 2);
        }
        CloseFile(PictureFile);
    } catch (const FileFailure&) {
        DiscardFile(PictureFile);
        throw;
    }
}
} // namespace

void LoadPicture() {
    const std::string name = AskFileName("Picture Name: ");
    if (TrimLeft(name).empty()) {
        EndFilePrompt();
        return;
    }
    uint8_t bytes[PictureBytes];
    try {
        ReadPictureFile(name, bytes);
    } catch (const FileFailure& failure) {
        ShowFileFailure(failure.message);
        EndFilePrompt();
        return;
    }
    for (int k = 0; k < TileWords; ++k)
        editor.Tile[k] = uint16_t(bytes[2 * k] | bytes[2 * k + 1] << 8);
    // Every routine walks the Tile as 20 x 20, whatever header the file carried.
    editor.Tile[0] = TileSize;
    editor.Tile[1] = TileSize;
    RestorePreview();
    ShowCursorInfo();
    MarkTileSaved();
    EndFilePrompt();
}

void SavePicture() {
    const std::string name = AskFileName("Picture Name: ");
    if (!TrimLeft(name).empty()) {
        try {
            WritePictureFile(name);
            MarkTileSaved();
        } catch (const FileFailure& failure) {
            ShowFileFailure(failure.message);
        }
    }
    EndFilePrompt();
}
