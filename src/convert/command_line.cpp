#include "convert/command_line.h"

#include <optional>
#include <ostream>

#include "convert/output_files.h"
#include "convert/palette_formats.h"
#include "convert/screen_image.h"
#include "convert/tile_png.h"
#include "platform/ports.h"

#ifndef TESSELCRAFT_VERSION
#define TESSELCRAFT_VERSION "unknown"
#endif

namespace {

const char toolName[] = "tesselcraft-convert";

const char toolHelp[] =
    "usage: tesselcraft-convert COMMAND ARGUMENTS...\n"
    "\n"
    "Brings Tesselcraft's picture, palette and screen image files to and from formats\n"
    "that other programs open.\n"
    "\n"
    "commands:\n"
    "  png TILE OUT.png [--palette PAL] [--scale N] [--repeat CxR] [--layout L]\n"
    "                        a picture file as an 8-bit indexed PNG\n"
    "  tile IN.png OUT [--palette PAL]\n"
    "                        a 20x20 PNG as a picture file\n"
    "  palette IN OUT [--format raw|gpl|jasc|png]\n"
    "                        a palette between raw, GIMP and JASC-PAL files, or as a PNG\n"
    "                        sheet of its 256 swatches\n"
    "  screen IMAGE OUT.png [--palette PAL]\n"
    "                        a screen memory image as a 320x200 PNG\n"
    "\n"
    "options:\n"
    "  --help                this help; after a command, that command's\n"
    "  --version             the version\n"
    "\n"
    "An output is written only whole: a failure leaves no output behind and an existing\n"
    "one as it was. Exit status: 0 on success, 1 when a file cannot be read, decoded or\n"
    "written, 2 when the command line is wrong.\n";

const char pngHelp[] =
    "usage: tesselcraft-convert png TILE OUT.png [--palette PAL] [--scale N] [--repeat CxR]\n"
    "                                [--layout grid|brick|half-drop|mirror]\n"
    "\n"
    "Writes the picture file TILE (404 bytes: width 20, height 20, 400 pixels) as an 8-bit\n"
    "indexed PNG whose palette is the tile's.\n"
    "\n"
    "  --palette PAL   the palette to show it in: a raw 768-byte palette file, a GIMP\n"
    "                  palette or a JASC-PAL file (default: the standard mode-13h palette)\n"
    "  --scale N       magnify each pixel to N x N pixels, without smoothing (1-32)\n"
    "  --repeat CxR    lay C x R copies of the tile side by side, to see at a glance\n"
    "                  whether it tessellates without seams (each 1-32)\n"
    "  --layout L      how the copies are laid (default grid):\n"
    "                    grid       in plain rows and columns\n"
    "                    brick      each row of copies offset by half a tile\n"
    "                    half-drop  each column of copies offset by half a tile\n"
    "                    mirror     every other copy mirrored, each way\n"
    "                  the image is the 20C x 20R pixels at the top left of that layout\n";

const char tileHelp[] =
    "usage: tesselcraft-convert tile IN.png OUT [--palette PAL]\n"
    "\n"
    "Writes the 20x20 PNG IN.png as a picture file. An indexed PNG keeps its indices;\n"
    "any other takes for each pixel the nearest colour of the palette (distance in RGB,\n"
    "ties to the lower index), ignoring transparency. Other sizes are refused.\n"
    "\n"
    "  --palette PAL   the palette to match colours against: a raw 768-byte palette\n"
    "                  file, a GIMP palette or a JASC-PAL file (default: the standard\n"
    "                  mode-13h palette); unused for an indexed PNG\n";

const char paletteHelp[] =
    "usage: tesselcraft-convert palette IN OUT [--format raw|gpl|jasc|png]\n"
    "\n"
    "Converts a palette. IN is a GIMP palette or a JASC-PAL file when its first line\n"
    "says so, and otherwise a raw palette file (768 bytes, red, green, blue 0-63 for\n"
    "entries 0-255). A text palette of fewer than 256 colours leaves the rest black.\n"
    "\n"
    "  --format F      the output's format: raw, gpl (GIMP), jasc (JASC-PAL) or png\n"
    "                  (a 256x256 sheet of 16x16 swatches, entry 0 top left, rows of\n"
    "                  16). Without it: .gpl GIMP, .png the sheet, any other raw.\n"
    "\n"
    "6-bit components become 8-bit ones as (v << 2) | (v >> 4), and 8-bit ones\n"
    "6-bit as v >> 2, so raw -> GIMP -> raw and raw -> JASC-PAL -> raw are exact.\n";

const char screenHelp[] =
    "usage: tesselcraft-convert screen IMAGE OUT.png [--palette PAL]\n"
    "\n"
    "Writes a screen memory image (a 7-byte header: marker, segment, offset, length,\n"
    "then length data bytes, stored from the top-left pixel 320 to a row) as a 320x200\n"
    "indexed PNG. Pixels the data does not reach are colour 0; data past the screen's\n"
    "64,000 bytes is dropped.\n"
    "\n"
    "  --palette PAL   the palette to show it in: a raw 768-byte palette file, a GIMP\n"
    "                  palette or a JASC-PAL file (default: the standard mode-13h palette)\n";

constexpr int MaxScale = 32;
constexpr int MaxRepeat = 32;
constexpr int MaxImageSide = 8192;

struct ConvertRequest {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> palette;
    std::optional<std::string> scale;
    std::optional<std::string> repeat;
    std::optional<std::string> layout;
    std::optional<std::string> format;
    bool help = false;
};

int Misuse(std::ostream& err, const std::string& command, const std::string& message) {
    const std::string where = command.empty() ? "" : command + " ";
    err << toolName << ": " << (command.empty() ? "" : command + ": ") << message << " (see "
        << toolName << " " << where << "--help)\n";
    return ConvertMisused;
}

int Fail(std::ostream& err, const std::string& message) {
    err << toolName << ": " << message << "\n";
    return ConvertFailed;
}

bool IsCommand(const std::string& name) {
    return name == "png" || name == "tile" || name == "palette" || name == "screen";
}

bool TakesOption(const std::string& command, const std::string& option) {
    if (option == "--palette")
        return command == "png" || command == "tile" || command == "screen";
    if (option == "--scale" || option == "--repeat" || option == "--layout")
        return command == "png";
    if (option == "--format")
        return command == "palette";
    return false;
}

std::optional<std::string>& OptionField(ConvertRequest& request, const std::string& option) {
    if (option == "--palette")
        return request.palette;
    if (option == "--scale")
        return request.scale;
    if (option == "--repeat")
        return request.repeat;
    if (option == "--layout")
        return request.layout;
    return request.format;
}

// Fills request from the arguments after the command; on a wrong one says so and
// returns false.
bool ParseCommandArguments(const std::vector<std::string>& args, ConvertRequest& request,
                           std::ostream& err) {
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            request.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            request.help = true;
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string option = arg.substr(0, equals);
        if (!TakesOption(request.command, option)) {
            Misuse(err, request.command, "unknown option " + option);
            return false;
        }
        std::optional<std::string>& field = OptionField(request, option);
        if (field) {
            Misuse(err, request.command, option + " is given twice");
            return false;
        }
        if (equals != std::string::npos) {
            field = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            field = args[++i];
        } else {
            Misuse(err, request.command, option + " needs a value");
            return false;
        }
    }
    return true;
}

// A whole number 1-max written in digits only.
bool ParseCount(const std::string& text, int max, int& value) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    value = std::stoi(text);
    return value >= 1 && value <= max;
}

bool ParseLayout(const ConvertRequest& request, TileLayout& layout, std::ostream& err) {
    if (request.scale && !ParseCount(*request.scale, MaxScale, layout.scale)) {
        Misuse(err, request.command,
               "--scale takes a whole number from 1 to 32, not \"" + *request.scale + "\"");
        return false;
    }
    if (request.repeat) {
        const std::string& text = *request.repeat;
        const size_t by = text.find_first_of("xX");
        if (by == text.npos || !ParseCount(text.substr(0, by), MaxRepeat, layout.columns) ||
            !ParseCount(text.substr(by + 1), MaxRepeat, layout.rows)) {
            Misuse(err, request.command,
                   "--repeat takes COLUMNSxROWS, each 1 to 32, such as 3x3, not \"" + text + "\"");
            return false;
        }
    }
    if (request.layout && !RepeatLayoutFromName(*request.layout, layout.repeat)) {
        Misuse(err, request.command,
               "--layout takes grid, brick, half-drop or mirror, not \"" + *request.layout + "\"");
        return false;
    }
    if (LayoutWidth(layout) > MaxImageSide || LayoutHeight(layout) > MaxImageSide) {
        Misuse(err, request.command,
               "the image would be " + std::to_string(LayoutWidth(layout)) + "x" +
                   std::to_string(LayoutHeight(layout)) + " pixels, more than " +
                   std::to_string(MaxImageSide) + " on a side");
        return false;
    }
    return true;
}

bool ReadInput(const std::string& path, std::vector<uint8_t>& bytes, std::ostream& err) {
    std::string error;
    if (ReadWholeFile(path, bytes, error))
        return true;
    Fail(err, error);
    return false;
}

// The palette of --palette, or the default one when none is given.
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

// Refuses an output that is one of the inputs, which it would replace.
bool OutputIsInput(const ConvertRequest& request, const std::string& output, std::ostream& err) {
    std::vector<std::string> inputs{request.operands[0]};
    if (request.palette)
        inputs.push_back(*request.palette);
    for (const std::string& input : inputs)
        if (IsSameFile(input, output)) {
            Fail(err, output + ": is the input " + input + "; give the output another name");
            return true;
        }
    return false;
}

int Finish(bool written, const std::string& error, std::ostream& err) {
    return written ? ConvertSucceeded : Fail(err, error);
}

int ConvertTileToPng(const ConvertRequest& request, std::ostream& err) {
    const std::string& tilePath = request.operands[0];
    const std::string& outPath = request.operands[1];
    TileLayout layout;
    Palette6 palette{};
    std::vector<uint8_t> bytes;
    if (!ParseLayout(request, layout, err))
        return ConvertMisused;
    if (!LoadPaletteOption(request, palette, err) || !ReadInput(tilePath, bytes, err))
        return ConvertFailed;
    TilePixels pixels{};
    std::string error;
    if (!DecodePictureFile(bytes, pixels, error))
        return Fail(err, tilePath + ": " + error);
    if (OutputIsInput(request, outPath, err))
        return ConvertFailed;
    const std::vector<uint8_t> image = LayOutTile(pixels, layout);
    return Finish(WriteOutputPng(outPath, LayoutWidth(layout), LayoutHeight(layout), image.data(),
                                 WidenPalette(palette), error),
                  error, err);
}

int ConvertPngToTile(const ConvertRequest& request, std::ostream& err) {
    const std::string& pngPath = request.operands[0];
    const std::string& outPath = request.operands[1];
    Palette6 palette{};
    std::vector<uint8_t> bytes;
    if (!LoadPaletteOption(request, palette, err) || !ReadInput(pngPath, bytes, err))
        return ConvertFailed;
    PngImage image;
    TilePixels pixels{};
    std::string error;
    if (!DecodePng(bytes, image, error) ||
        !TileFromPng(image, WidenPalette(palette), pixels, error))
        return Fail(err, pngPath + ": " + error);
    if (OutputIsInput(request, outPath, err))
        return ConvertFailed;
    return Finish(WriteOutputBytes(outPath, EncodePictureFile(pixels), error), error, err);
}

// The name a GIMP palette gives itself: the output's file name without folder or ending.
std::string PaletteName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == path.npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != name.npos && dot > 0)
        name.erase(dot);
    return name.empty() ? "Tesselcraft" : name;
}

int ConvertPalette(const ConvertRequest& request, std::ostream& err) {
    const std::string& inPath = request.operands[0];
    const std::string& outPath = request.operands[1];
    PaletteFormat format = PaletteFormatFromEnding(outPath);
    if (request.format && !PaletteFormatFromName(*request.format, format))
        return Misuse(err, request.command,
                      "--format takes raw, gpl, jasc or png, not \"" + *request.format + "\"");
    std::vector<uint8_t> bytes;
    if (!ReadInput(inPath, bytes, err))
        return ConvertFailed;
    Palette6 palette{};
    std::string error;
    if (!DecodePalette(bytes, palette, error))
        return Fail(err, inPath + ": " + error);
    if (OutputIsInput(request, outPath, err))
        return ConvertFailed;
    bool written = false;
    if (format == PaletteFormat::Sheet) {
        const std::vector<uint8_t> sheet = PaletteSheetPixels();
        written = WriteOutputPng(outPath, SheetSide, SheetSide, sheet.data(), WidenPalette(palette),
                                 error);
    } else {
        std::vector<uint8_t> out;
        if (format == PaletteFormat::Raw) {
            out = EncodeRawPalette(palette);
        } else {
            const std::string text = format == PaletteFormat::Gimp
                                         ? EncodeGimpPalette(palette, PaletteName(outPath))
                                         : EncodeJascPalette(palette);
            out.assign(text.begin(), text.end());
        }
        written = WriteOutputBytes(outPath, out, error);
    }
    return Finish(written, error, err);
}

int ConvertScreenImage(const ConvertRequest& request, std::ostream& err) {
    const std::string& imagePath = request.operands[0];
    const std::string& outPath = request.operands[1];
    Palette6 palette{};
    std::vector<uint8_t> bytes;
    if (!LoadPaletteOption(request, palette, err) || !ReadInput(imagePath, bytes, err))
        return ConvertFailed;
    std::vector<uint8_t> screen;
    std::string error;
    if (!DecodeScreenImage(bytes, screen, error))
        return Fail(err, imagePath + ": " + error);
    if (OutputIsInput(request, outPath, err))
        return ConvertFailed;
    return Finish(WriteOutputPng(outPath, ScreenImageWidth, ScreenImageHeight, screen.data(),
                                 WidenPalette(palette), error),
                  error, err);
}

const char* CommandHelp(const std::string& command) {
    if (command == "png")
        return pngHelp;
    if (command == "tile")
        return tileHelp;
    if (command == "palette")
        return paletteHelp;
    return screenHelp;
}

const char* OperandNames(const std::string& command) {
    if (command == "png")
        return "TILE and OUT.png";
    if (command == "tile")
        return "IN.png and OUT";
    if (command == "palette")
        return "IN and OUT";
    return "IMAGE and OUT.png";
}

} // namespace

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return Misuse(err, "", "no command given");
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        out << toolHelp;
        return ConvertSucceeded;
    }
    if (first == "--version") {
        out << toolName << " " << TESSELCRAFT_VERSION << "\n";
        return ConvertSucceeded;
    }
    if (!IsCommand(first))
        return Misuse(err, "", (first[0] == '-' ? "unknown option " : "unknown command ") + first);

    ConvertRequest request;
    request.command = first;
    if (!ParseCommandArguments(args, request, err))
        return ConvertMisused;
    if (request.help) {
        out << CommandHelp(request.command);
        return ConvertSucceeded;
    }
    if (request.operands.size() != 2)
        return Misuse(err, request.command,
                      std::string("expected ") + OperandNames(request.command) + ", got " +
                          std::to_string(request.operands.size()) + " names");
    if (request.command == "png")
        return ConvertTileToPng(request, err);
    if (request.command == "tile")
        return ConvertPngToTile(request, err);
    if (request.command == "palette")
        return ConvertPalette(request, err);
    return ConvertScreenImage(request, err);
}
