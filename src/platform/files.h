#pragma once
// The file services: numbered files opened for reading or for update, read and written in
// sequence from position 0, and the fatal error report.
//
// A failing service throws FileFailure with the message the user is shown; the caller
// decides whether the editor goes on (the palette and picture files) or ends (FatalError).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FileFailure {
    std::string message;
};

enum OpenKind {
    ReadMode,  // read only; a missing file is "File not found"
    UpdateMode // read and write; a missing file is created, a present one kept as it is
};

// File numbers 1 to 15 may be open at once.
constexpr int16_t LastFileNumber = 15;

// Opens the named file under fileNumber at position 0. An UpdateMode open of a file that
// may only be read opens it read-only: reads work, writes fail.
void OpenFile(std::string_view name, int16_t fileNumber, OpenKind kind);
// Reads count bytes at the position into destination; the bytes past the end of the file
// are set to 0. Returns how many bytes the file held.
uint16_t ReadBytes(int16_t fileNumber, void* destination, uint16_t count);
// Writes count bytes at the position, overwriting and lengthening, never shortening. The
// bytes are held until the file is closed (or read), so that a save goes out in one write.
void WriteBytes(int16_t fileNumber, const void* source, uint16_t count);
// Closes that file; a number that is not open is ignored. A file written to is first
// brought to the disk (fsync), and so is the folder's entry of a file its open made: a
// write or flush that fails throws, leaving the file open for DiscardFile.
void CloseFile(int16_t fileNumber);
// True when the UpdateMode open of that file made it, the file having been missing.
bool FileWasCreated(int16_t fileNumber);
// Closes that file, dropping what was not yet written, and removes it again when its open
// made it, so that a failed save leaves no file behind that was not there before.
void DiscardFile(int16_t fileNumber);
// Closes every file the editor still has open; part of ending the program. Never throws.
void CloseAllFiles();

// Replaces the named file with `bytes` whole, or makes it: the bytes are written beside it
// under a name of their own and renamed over it once they are on the disk, so that the file
// holds either what it held or all of the new bytes, whatever happens meanwhile. The new
// file keeps the old one's permissions. A name that is a symbolic link stays one: the file
// it leads to is replaced, as a write in place would reach it. With `bytes` absent the
// name is removed (a link itself, not what it leads to), and a missing one left missing.
// Throws FileFailure.
void ReplaceWholeFile(std::string_view name, std::optional<std::string_view> bytes);

// Shows the message on the next row and ends the program.
[[noreturn]] void FatalError(std::string_view message);
// The end of every fatal report: with a person at the keyboard, "Hit any key to return to
// system" and a wait for one fresh key; then the program ends.
[[noreturn]] void WaitAndEndProgram();
