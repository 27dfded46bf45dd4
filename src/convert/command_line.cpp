#include "convert/command_line.h"

#include <optional>
#include <ostream>

#include "convert/convert_request.h"
#include "convert/cycle_commands.h"
#include "convert/header_text.h"
#include "convert/output_files.h"
#include "convert/palette_formats.h"
#include "convert/screen_image.h"
#include "convert/sheet_commands.h"
#include "convert/tile_png.h"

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
    "  palette IN OUT [--format F]\n"
    "                        a palette between raw, GIMP, JASC-PAL, RIFF, .hex, Paint.NET,\n"
    "                        .ase and .aco files (and from PNG palette images), or as a\n"
    "                        PNG sheet of its 256 swatches\n"
    "  screen IMAGE OUT.png [--palette PAL]\n"
    "                        a screen memory image as a 320x200 PNG\n"
    "  sheet OUT.png TILE... [--palette PAL] [--columns N] [--scale S] [--margin M]\n"
    "                        [--spacing P] [--extrude E] [--tsx OUT.tsx]\n"
    "                        picture files as one tile sheet PNG, with a Tiled tileset\n"
    "  split SHEET.png DIR [--margin M] [--spacing P] [--scale S] [--palette PAL]\n"
    "                        [--palette-out PAL] [--force]\n"
    "                        a tile sheet cut back into picture files\n"
    "  gif TILE OUT.gif --palette PAL [--cycles FILE] [--scale N] [--repeat CxR]\n"
    "                        [--layout L]\n"
    "                        the palette's colour cycling as an endlessly looping GIF\n"
    "  frames TILE OUT.png --palette PAL [--cycles FILE] [--scale S] [--tsx OUT.tsx]\n"
    "                        the same frames side by side, with a Tiled tileset that\n"
    "                        plays them\n"
    "\n"
    "options:\n"
    "  --help                this help; after a command, that command's\n"
    "  --version             the version\n"
    "  --first-256           (every command) of a palette of more than 256 colours, take\n"
    "                        the first 256\n"
    "\n"
    "An output is written only whole: a failure leaves no output behind and an existing\n"
    "one as it was, its permission bits kept. An output that is a link is written where\n"
    "the link leads; a FIFO or a device is written straight into; - is standard output\n"
    "for a command of one output. Exit status: 0 on success, 1 when a file cannot be\n"
    "read, decoded or written, 2 when the command line is wrong.\n";

const char pngHelp[] =
    "usage: tesselcraft-convert png TILE OUT.png [--palette PAL] [--scale N] [--repeat CxR]\n"
    "                                [--layout grid|brick|half-drop|mirror]\n"
    "\n"
    "Writes the picture file TILE (404 bytes: width 20, height 20, 400 pixels) as an 8-bit\n"
    "indexed PNG whose palette is the tile's.\n"
    "\n"
    "  --palette PAL   the palette to show it in: a palette file of any format palette\n"
    "                  reads (default: the standard mode-13h palette)\n"
    "  --first-256     of a palette of more than 256 colours, take the first 256\n"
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
    "  --palette PAL   the palette to match colours against: a palette file of any\n"
    "                  format palette reads (default: the standard mode-13h palette);\n"
    "                  unused for an indexed PNG\n"
    "  --first-256     of a palette of more than 256 colours, take the first 256\n";

const char paletteHelp[] =
    "usage: tesselcraft-convert palette IN OUT [--format F]\n"
    "\n"
    "Converts a palette. IN is recognised by its content, whatever its name: a GIMP\n"
    "palette (Channels: RGBA too, the alpha dropped), a JASC-PAL file, a Microsoft RIFF\n"
    "palette, a .hex list (RRGGBB a line, # or 0x before it allowed, # comments), a\n"
    "Paint.NET palette (AARRGGBB a line, ; comments), Adobe Swatch Exchange (.ase: RGB,\n"
    "CMYK, LAB and grey swatches, groups flattened), Photoshop swatches (.aco, versions 1\n"
    "and 2), a PNG palette image (a 1xN or Nx1 strip or a grid of square swatches: its\n"
    "distinct colours in reading order, an indexed image's distinct indices), a raw\n"
    "palette file (exactly 768 bytes, red, green, blue 0-63 for entries 0-255), or an\n"
    "8-bit colour table (any other 768 bytes, or 772 ending in a colour count and a\n"
    "transparent index, as Adobe's .act). Anything else is refused. A palette of fewer\n"
    "than 256 colours leaves the rest black; more is refused but with --first-256.\n"
    "\n"
    "  --first-256     of a palette of more than 256 colours, take the first 256\n"
    "  --format F      the output's format: raw, gpl (GIMP), jasc (JASC-PAL), riff,\n"
    "                  hex, paintnet, ase, aco, or png (a 256x256 sheet of 16x16\n"
    "                  swatches, entry 0 top left, rows of 16). Without it, by the\n"
    "                  ending: .gpl, .hex, .txt (Paint.NET), .ase, .aco, .png the sheet,\n"
    "                  any other raw; .pal means raw, so give --format jasc or riff for\n"
    "                  those.\n"
    "\n"
    "6-bit components become 8-bit ones as (v << 2) | (v >> 4), and 8-bit ones 6-bit as\n"
    "v >> 2, so a palette written in any format and read back gives the same bytes.\n";

const char screenHelp[] =
    "usage: tesselcraft-convert screen IMAGE OUT.png [--palette PAL]\n"
    "\n"
    "Writes a screen memory image (a 7-byte header: marker, segment, offset, length,\n"
    "then length data bytes, stored from the top-left pixel 320 to a row) as a 320x200\n"
    "indexed PNG. Pixels the data does not reach are colour 0; data past the screen's\n"
    "64,000 bytes is dropped.\n"
    "\n"
    "  --palette PAL   the palette to show it in: a palette file of any format palette\n"
    "                  reads (default: the standard mode-13h palette)\n"
    "  --first-256     of a palette of more than 256 colours, take the first 256\n";

const char sheetHelp[] =
    "usage: tesselcraft-convert sheet OUT.png TILE... [--palette PAL] [--columns N]\n"
    "                                [--scale S] [--margin M] [--spacing P] [--extrude E]\n"
    "                                [--tsx OUT.tsx]\n"
    "\n"
    "Lays the picture files TILE... out in the order given, row by row, as one 8-bit\n"
    "indexed PNG for games and map editors, and prints the figures engines take: the\n"
    "tile size, the margin and the spacing.\n"
    "\n"
    "  --palette PAL   the palette to show it in: a palette file of any format palette\n"
    "                  reads (default: the standard mode-13h palette)\n"
    "  --first-256     of a palette of more than 256 colours, take the first 256\n"
    "  --columns N     tiles in a row (default: as many as make the sheet closest to\n"
    "                  square)\n"
    "  --scale S       magnify each pixel to S x S pixels, without smoothing (1-32)\n"
    "  --margin M      M pixels of colour 0 around the whole sheet (default 0)\n"
    "  --spacing P     P pixels of colour 0 between cells (default 0)\n"
    "  --extrude E     repeat each tile's edge pixels E pixels outward on every side\n"
    "                  (corners from the corner pixel), so that a tile drawn scaled or\n"
    "                  filtered takes no colour from its neighbour (default 0)\n"
    "  --tsx OUT.tsx   also write a tileset for the map editor Tiled: tiles of 20S\n"
    "                  pixels, margin M + E, spacing P + 2E, the image by its path from\n"
    "                  the folder of OUT.tsx\n"
    "\n"
    "Cells left over in the last row are colour 0. A bad option, a tile that is missing\n"
    "or no picture file, or a sheet over 8192 pixels a side is refused with exit status\n"
    "2, and nothing is written.\n";

const char splitHelp[] =
    "usage: tesselcraft-convert split SHEET.png DIR [--margin M] [--spacing P] [--scale S]\n"
    "                                [--palette PAL] [--palette-out PAL] [--force]\n"
    "\n"
    "Cuts a sheet of 20S x 20S cells into picture files DIR/tile-000.tile, tile-001.tile\n"
    "and on, row by row (with more digits past 1000 tiles), making DIR if it is missing.\n"
    "An indexed PNG keeps its indices; any other takes for each pixel the nearest colour\n"
    "of the palette (distance in RGB, ties to the lower index).\n"
    "\n"
    "  --margin M        pixels around the whole sheet (default 0)\n"
    "  --spacing P       pixels between cells (default 0)\n"
    "  --scale S         each tile pixel is S x S pixels of the sheet (1-32)\n"
    "  --palette PAL     the palette to match colours against (default: the standard\n"
    "                    mode-13h palette); unused for an indexed PNG\n"
    "  --palette-out PAL also write the sheet's palette (an indexed PNG's own, otherwise\n"
    "                    the one matched against) as a raw palette file\n"
    "  --first-256       of a palette of more than 256 colours, take the first 256\n"
    "  --force           replace files that are there; without it, none is\n"
    "\n"
    "For a sheet made with --extrude E, give the margin and spacing of its tileset:\n"
    "M + E and P + 2E. A sheet that is not whole cells is refused with the nearest sizes\n"
    "that would be, as is one over 8192 pixels a side, a file there already and a bad\n"
    "option (exit status 2, nothing written).\n";

constexpr int MaxScale = 32;
constexpr int MaxRepeat = 32;
constexpr int MaxImageSide = 8192;

struct CommandOption {
    const char* name;
    std::optional<std::string> ConvertRequest::*field;
    std::vector<std::string> commands;
};

const CommandOption commandOptions[] = {
    {"--palette",
     &ConvertRequest::palette,
     {"png", "tile", "screen", "sheet", "split", "gif", "frames"}},
    {"--scale", &ConvertRequest::scale, {"png", "sheet", "split", "gif", "frames"}},
    {"--repeat", &ConvertRequest::repeat, {"png", "gif"}},
    {"--layout", &ConvertRequest::layout, {"png", "gif"}},
    {"--format", &ConvertRequest::format, {"palette"}},
    {"--columns", &ConvertRequest::columns, {"sheet"}},
    {"--margin", &ConvertRequest::margin, {"sheet", "split"}},
    {"--spacing", &ConvertRequest::spacing, {"sheet", "split"}},
    {"--extrude", &ConvertRequest::extrude, {"sheet"}},
    {"--tsx", &ConvertRequest::tsx, {"sheet", "frames"}},
    {"--cycles", &ConvertRequest::cycles, {"gif", "frames"}},
    {"--palette-out", &ConvertRequest::paletteOut, {"split"}},
};

bool IsCommand(const std::string& name) {
    return name == "png" || name == "tile" || name == "palette" || name == "screen" ||
           name == "sheet" || name == "split" || IsCycleCommand(name);
}

const CommandOption* FindOption(const std::string& command, const std::string& option) {
    for (const CommandOption& entry : commandOptions)
        if (option == entry.name)
            for (const std::string& taker : entry.commands)
                if (taker == command)
                    return &entry;
    return nullptr;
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
        if (arg == "--force" && request.command == "split") {
            request.force = true;
            continue;
        }
        if (arg == "--first-256") {
            request.first256 = true;
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string option = arg.substr(0, equals);
        const CommandOption* known = FindOption(request.command, option);
        if (!known) {
            Misuse(err, request.command, "unknown option " + option);
            return false;
        }
        std::optional<std::string>& field = request.*(known->field);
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

// A whole number 1-max written in at most three digits.
bool ParseCount(const std::string& text, int max, int& value) {
    return ParseWholeNumber(text, 1, max, 3, value);
}

} // namespace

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

namespace {

// Refuses an output that is one of the inputs, which it would replace.
bool OutputIsInput(const ConvertRequest& request, const std::string& output, std::ostream& err) {
    std::vector<std::string> inputs{request.operands[0]};
    if (request.palette)
        inputs.push_back(*request.palette);
    const std::string input = InputThatIs(inputs, output);
    if (input.empty())
        return false;
    Fail(err, OutputName(output) + ": is the input " + input + "; give the output another name");
    return true;
}

int Finish(bool written, const std::string& error, std::ostream& err) {
    return written ? ConvertSucceeded : Fail(err, error);
}

int WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
             const Palette6& palette, std::ostream& err) {
    std::vector<uint8_t> png;
    std::string error;
    if (!EncodeIndexedPng(width, height, pixels.data(), WidenPalette(palette), png, error))
        return Fail(err, OutputName(path) + ": " + error);
    return Finish(WriteOutput(path, png, error), error, err);
}

int ConvertTileToPng(const ConvertRequest& request, std::ostream& notes, std::ostream& err) {
    const std::string& tilePath = request.operands[0];
    const std::string& outPath = request.operands[1];
    TileLayout layout;
    Palette6 palette{};
    std::vector<uint8_t> bytes;
    if (!ParseLayout(request, layout, err))
        return ConvertMisused;
    if (!LoadPaletteOption(request, palette, notes, err) ||
        !ReadInput(tilePath, PictureInput, bytes, err))
        return ConvertFailed;
    TilePixels pixels{};
    std::string error;
    if (!DecodePictureFile(bytes, pixels, error))
        return Fail(err, tilePath + ": " + error);
    if (OutputIsInput(request, outPath, err))
        return ConvertFailed;
    return WritePng(outPath, LayoutWidth(layout), LayoutHeight(layout), LayOutTile(pixels, layout),
                    palette, err);
}

int ConvertPngToTile(const ConvertRequest& request, std::ostream& notes, std::ostream& err) {
    const std::string& pngPath = request.operands[0];
    const std::string& outPath = request.operands[1];
    Palette6 palette{};
    std::vector<uint8_t> bytes;
    if (!LoadPaletteOption(request, palette, notes, err) ||
        !ReadInput(pngPath, TilePngInput, bytes, err))
        return ConvertFailed;
    PngImage image;
    TilePixels pixels{};
    std::string error;
    if (!DecodePng(bytes, image, error) ||
        !TileFromPng(image, WidenPalette(palette), pixels, error))
        return Fail(err, pngPath + ": " + error);
    if (OutputIsInput(request, outPath, err))
        return ConvertFailed;
    return Finish(WriteOutput(outPath, EncodePictureFile(pixels), error), error, err);
}

// The name a GIMP palette gives itself: the output's file name without folder or ending;
// for standard output the input's.
std::string PaletteName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == path.npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != name.npos && dot > 0)
        name.erase(dot);
    name = NameForHeader(name);
    return name.find_first_not_of(' ') == name.npos ? "Tesselcraft" : name;
}

int ConvertPalette(const ConvertRequest& request, std::ostream& notes, std::ostream& err) {
    const std::string& inPath = request.operands[0];
    const std::string& outPath = request.operands[1];
    PaletteFormat format = PaletteFormatFromEnding(outPath);
    if (request.format && !PaletteFormatFromName(*request.format, format))
        return Misuse(err, request.command,
                      std::string("--format takes ") + PaletteFormatNameList + ", not \"" +
                          *request.format + "\"");
    Palette6 palette{};
    if (!ReadPaletteFile(inPath, request, palette, notes, err))
        return ConvertFailed;
    if (OutputIsInput(request, outPath, err))
        return ConvertFailed;
    if (format == PaletteFormat::Sheet)
        return WritePng(outPath, SheetSide, SheetSide, PaletteSheetPixels(), palette, err);
    const std::string name = PaletteName(IsStandardOutput(outPath) ? inPath : outPath);
    std::string error;
    return Finish(WriteOutput(outPath, EncodePalette(format, palette, name), error), error, err);
}

int ConvertScreenImage(const ConvertRequest& request, std::ostream& notes, std::ostream& err) {
    const std::string& imagePath = request.operands[0];
    const std::string& outPath = request.operands[1];
    Palette6 palette{};
    std::vector<uint8_t> bytes;
    if (!LoadPaletteOption(request, palette, notes, err) ||
        !ReadInput(imagePath, ScreenImageInput, bytes, err))
        return ConvertFailed;
    std::vector<uint8_t> screen;
    std::string error;
    if (!DecodeScreenImage(bytes, screen, error))
        return Fail(err, imagePath + ": " + error);
    if (OutputIsInput(request, outPath, err))
        return ConvertFailed;
    return WritePng(outPath, ScreenImageWidth, ScreenImageHeight, screen, palette, err);
}

const char* CommandHelp(const std::string& command) {
    if (IsCycleCommand(command))
        return CycleCommandHelp(command);
    if (command == "png")
        return pngHelp;
    if (command == "tile")
        return tileHelp;
    if (command == "palette")
        return paletteHelp;
    if (command == "sheet")
        return sheetHelp;
    if (command == "split")
        return splitHelp;
    return screenHelp;
}

const char* OperandNames(const std::string& command) {
    if (IsCycleCommand(command))
        return CycleCommandOperands(command);
    if (command == "png")
        return "TILE and OUT.png";
    if (command == "tile")
        return "IN.png and OUT";
    if (command == "palette")
        return "IN and OUT";
    if (command == "split")
        return "SHEET.png and DIR";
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
    if (request.command == "sheet") {
        if (request.operands.size() < 2)
            return Misuse(err, request.command,
                          "expected OUT.png and at least one TILE, got " +
                              std::to_string(request.operands.size()) + " names");
        return MakeSheet(request, IsStandardOutput(request.operands[0]) ? err : out, err);
    }
    if (request.operands.size() != 2)
        return Misuse(err, request.command,
                      std::string("expected ") + OperandNames(request.command) + ", got " +
                          std::to_string(request.operands.size()) + " names");
    // Every other command but split writes its one output last on its line.
    std::ostream& notes = IsStandardOutput(request.operands[1]) ? err : out;
    if (request.command == "png")
        return ConvertTileToPng(request, notes, err);
    if (request.command == "tile")
        return ConvertPngToTile(request, notes, err);
    if (request.command == "palette")
        return ConvertPalette(request, notes, err);
    if (request.command == "split")
        return SplitSheet(request, out, err);
    if (IsCycleCommand(request.command))
        return MakeCycleAnimation(request, notes, err);
    return ConvertScreenImage(request, notes, err);
}
