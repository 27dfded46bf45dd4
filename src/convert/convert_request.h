#pragma once
// A command line of tesselcraft-convert once parsed, and what every command does with it:
// its one-line messages, reading its inputs, its numbers and its palette.
//
// What a command prints goes to the stream named notes: standard output, or standard
// error when the command's output goes to standard output itself.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "convert/input_files.h"
#include "convert/palette_formats.h"

struct ConvertRequest {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> palette;
    std::optional<std::string> scale;
    std::optional<std::string> repeat;
    std::optional<std::string> layout;
    std::optional<std::string> format;
    std::optional<std::string> columns;
    std::optional<std::string> margin;
    std::optional<std::string> spacing;
    std::optional<std::string> extrude;
    std::optional<std::string> tsx;
    std::optional<std::string> paletteOut;
    std::optional<std::string> cycles;
    bool force = false;
    bool first256 = false;
    bool help = false;
};

// "tesselcraft-convert: COMMAND: message (see tesselcraft-convert COMMAND --help)";
// returns the status of a wrong command line. Control characters in a message (from a
// file's name) are shown as \xNN, so that it stays one line.
int Misuse(std::ostream& err, const std::string& command, const std::string& message);
// "tesselcraft-convert: message"; returns status, by default that of a failed input or
// output.
int Fail(std::ostream& err, const std::string& message);
int Fail(std::ostream& err, const std::string& message, int status);

// A whole number min-max written in digits only, at most maxDigits of them.
bool ParseWholeNumber(const std::string& text, int min, int max, size_t maxDigits, int& value);

// Reads a file as its kind is read; on failure says why (naming it) and returns false.
bool ReadInput(const std::string& path, const InputKind& kind, std::vector<uint8_t>& bytes,
               std::ostream& err);

// A palette file of any format; of more than 256 colours only with --first-256, which
// takes the first 256 and says so on notes.
bool ReadPaletteFile(const std::string& path, const ConvertRequest& request, Palette6& palette,
                     std::ostream& notes, std::ostream& err);
// The palette of --palette, or the default one when none is given.
bool LoadPaletteOption(const ConvertRequest& request, Palette6& palette, std::ostream& notes,
                       std::ostream& err);

// The first of the inputs that the output would write over; "" when there is none.
std::string InputThatIs(const std::vector<std::string>& inputs, const std::string& output);
