#include "convert/convert_request.h"

#include <ostream>

#include "convert/command_line.h"
#include "convert/output_files.h"
#include "platform/ports.h"

namespace {

const char toolName[] = "tesselcraft-convert";

} // namespace

int Misuse(std::ostream& err, const std::string& command, const std::string& message) {
    const std::string where = command.empty() ? "" : command + " ";
    err << toolName << ": " << (command.empty() ? "" : command + ": ") << message << " (see "
        << toolName << " " << where << "--help)\n";
    return ConvertMisused;
}

int Fail(std::ostream& err, const std::string& message, int status) {
    err << toolName << ": " << message << "\n";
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

bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes, std::ostream& err) {
    std::string error;
    if (ReadWholeFile(path, bytes, error))
        return true;
    Fail(err, error);
    return false;
}

bool LoadPaletteOption(const ConvertRequest& request, Palette6& palette, std::ostream& err) {
    if (!request.palette) {
        palette = DefaultPalette();
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadInput(*request.palette, bytes, err))
        return false;
    std::string error;
    if (DecodePalette(bytes, palette, error))
        return true;
    Fail(err, *request.palette + ": " + error);
    return false;
}

std::string InputThatIs(const std::vector<std::string>& inputs, const std::string& output) {
    for (const std::string& input : inputs)
        if (IsSameFile(input, output))
            return input;
    return "";
}
