#include "convert/convert_request.h"

#include <ostream>

#include "convert/command_line.h"
#include "convert/header_text.h"
#include "convert/output_files.h"
#include "platform/ports.h"

namespace {

const char toolName[] = "tesselcraft-convert";

} // namespace

int Misuse(std::ostream& err, const std::string& command, const std::string& message) {
    const std::string where = command.empty() ? "" : command + " ";
    err << toolName << ": " << (command.empty() ? "" : command + ": ") << OneLine(message)
        << " (see " << toolName << " " << where << "--help)\n";
    return ConvertMisused;
}

int Fail(std::ostream& err, const std::string& message, int status) {
    err << toolName << ": " << OneLine(message) << "\n";
    return status;
}

int Fail(std::ostream& err, const std::string& message) {
    return Fail(err, message, ConvertFailed);
}

bool ParseWholeNumber(const std::string& text, int min, int max, size_t maxDigits, int& value) {
    if (text.empty() || text.size() > maxDigits ||
        text.find_first_not_of("0123456789") != text.npos)
        return false;
    value = std::stoi(text);
    return value >= min && value <= max;
}

bool ReadInput(const std::string& path, const InputKind& kind, std::vector<uint8_t>& bytes,
               std::ostream& err) {
    std::string error;
    if (ReadInputFile(path, kind, bytes, error))
        return true;
    Fail(err, error);
    return false;
}

bool ReadPaletteFile(const std::string& path, const ConvertRequest& request, Palette6& palette,
                     std::ostream& notes, std::ostream& err) {
    std::vector<uint8_t> bytes;
    if (!ReadInput(path, PaletteInput, bytes, err))
        return false;
    PaletteRead read;
    std::string error;
    if (!DecodePalette(bytes, request.first256, read, error)) {
        Fail(err, path + ": " + error);
        return false;
    }
    if (read.colours > int(palette.size() / 3))
        notes << OneLine(path) << ": " << read.colours << " colours, the first 256 taken\n";
    palette = read.palette;
    return true;
}

bool LoadPaletteOption(const ConvertRequest& request, Palette6& palette, std::ostream& notes,
                       std::ostream& err) {
    if (!request.palette) {
        palette = DefaultPalette();
        return true;
    }
    return ReadPaletteFile(*request.palette, request, palette, notes, err);
}

std::string InputThatIs(const std::vector<std::string>& inputs, const std::string& output) {
    for (const std::string& input : inputs)
        if (WouldWriteOver(output, input))
            return input;
    return "";
}
