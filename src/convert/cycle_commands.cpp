#include "convert/cycle_commands.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "convert/command_line.h"
#include "convert/cycle_animation.h"
#include "convert/gif_writer.h"
#include "convert/header_text.h"
#include "convert/input_files.h"
#include "convert/output_files.h"
#include "convert/sheet_commands.h"
#include "convert/tile_png.h"
#include "convert/tile_sheet.h"
#include "convert/tileset_file.h"
#include "cycling/cycle_file.h"
#include "cycling/cycle_rule.h"

namespace fs = std::filesystem;

namespace {

const char gifHelp[] =
    "usage: tesselcraft-convert gif TILE OUT.gif --palette PAL [--cycles FILE] [--scale N]\n"
    "                               [--repeat CxR] [--layout grid|brick|half-drop|mirror]\n"
    "\n"
    "Writes the picture file TILE as an animated GIF of its palette's colour cycling: one\n"
    "whole period of the cycle ranges, looping endlessly, each frame held until the next\n"
    "step of any range (exactly: a GIF's delays are hundredths of a second, and every\n"
    "rate divides 100). The first frame keeps the tile's indices; each later one draws\n"
    "only the pixels whose colour changed. With no ranges the GIF is one still frame.\n"
    "Prints the GIF's size, its frames and the length of a loop.\n"
    "\n"
    "  --palette PAL   the palette: a palette file of any format palette reads\n"
    "  --cycles FILE   the ranges (default: PAL.cycles, the file the editor saves beside\n"
    "                  PAL; no ranges when there is none): one line a range, its first\n"
    "                  entry, its last entry and its rate in steps a second (1, 2, 4, 5,\n"
    "                  10, 20, 25 or 50)\n"
    "  --scale N       magnify each pixel to N x N pixels, without smoothing (1-32)\n"
    "  --repeat CxR    lay C x R copies of the tile side by side (each 1-32)\n"
    "  --layout L      how the copies are laid, as for png (default grid)\n"
    "  --first-256     of a palette of more than 256 colours, take the first 256\n"
    "\n"
    "Ranges that come round again only after more than 1000 frames are refused, with the\n"
    "frames and seconds they take (exit status 1).\n";

const char framesHelp[] =
    "usage: tesselcraft-convert frames TILE OUT.png --palette PAL [--cycles FILE] [--scale S]\n"
    "                                  [--tsx OUT.tsx]\n"
    "\n"
    "Writes the frames of one period of the palette's colour cycling, as gif makes them,\n"
    "side by side from the left as one 8-bit indexed PNG (going on in a further row only\n"
    "past 8192 pixels), and prints the figures engines take. Each frame's pixels hold the\n"
    "entry whose colour they show at that moment, so the PNG's palette is PAL itself and\n"
    "every frame shows true in it.\n"
    "\n"
    "  --palette PAL   the palette: a palette file of any format palette reads\n"
    "  --cycles FILE   the ranges (default: PAL.cycles beside PAL; no ranges when there is\n"
    "                  none), as for gif\n"
    "  --scale S       magnify each pixel to S x S pixels, without smoothing (1-32)\n"
    "  --tsx OUT.tsx   also write a tileset for the map editor Tiled whose first tile\n"
    "                  plays the frames, each for its duration in milliseconds\n"
    "  --first-256     of a palette of more than 256 colours, take the first 256\n"
    "\n"
    "Ranges that come round again only after more than 1000 frames are refused (exit\n"
    "status 1), as are frames over 8192 pixels a side (exit status 2).\n";

// What both commands read: the tile, the palette and its ranges, and the frames of one
// period.
struct CycleInputs {
    TilePixels pixels{};
    Palette6 palette{};
    CycleRanges ranges{};
    std::vector<CycleFrame> frames;
    std::vector<std::string> paths;
};

// "S.HH" seconds.
std::string Seconds(int64_t hundredths) {
    const std::string fraction = std::to_string(100 + hundredths % 100).substr(1);
    return std::to_string(hundredths / 100) + "." + fraction;
}

std::string Size(int64_t width, int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The ranges of --cycles, or of PAL.cycles beside the palette as the editor names it;
// none when that file is not there.
bool LoadCycleRanges(const ConvertRequest& request, CycleInputs& inputs, std::string& path,
                     std::ostream& err) {
    path = request.cycles ? *request.cycles : CycleFileName(*request.palette);
    std::error_code unknown;
    if (!request.cycles && !fs::exists(path, unknown) && !unknown) {
        path.clear();
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadInput(path, CycleFileInput, bytes, err))
        return false;
    inputs.paths.push_back(path);
    std::string why;
    if (ParseCycleFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       inputs.ranges, why))
        return true;
    Fail(err, path + ": " + why);
    return false;
}

// Reads what both commands take; on failure says why and returns the status.
int ReadCycleInputs(const ConvertRequest& request, CycleInputs& inputs, std::ostream& notes,
                    std::ostream& err) {
    if (!request.palette)
        return Misuse(err, request.command, "--palette PAL is needed: the palette that cycles");
    const std::string& tilePath = request.operands[0];
    std::vector<uint8_t> bytes;
    if (!LoadPaletteOption(request, inputs.palette, notes, err) ||
        !ReadInput(tilePath, PictureInput, bytes, err))
        return ConvertFailed;
    std::string error;
    if (!DecodePictureFile(bytes, inputs.pixels, error))
        return Fail(err, tilePath + ": " + error);
    inputs.paths = {tilePath, *request.palette};
    std::string cyclesPath;
    if (!LoadCycleRanges(request, inputs, cyclesPath, err))
        return ConvertFailed;
    const int64_t frames = CycleFrameCount(inputs.ranges);
    if (frames > MaxCycleFrames)
        return Fail(
            err, cyclesPath + ": the ranges come round again only after " + std::to_string(frames) +
                     " frames (" + Seconds(CyclePeriodHundredths(inputs.ranges)) +
                     " seconds); an animation holds at most " + std::to_string(MaxCycleFrames));
    inputs.frames = CycleFrames(inputs.ranges);
    return ConvertSucceeded;
}

// "12 frames, 1.20 seconds a loop", or that there is nothing to animate.
std::string Timing(const std::vector<CycleFrame>& frames) {
    if (frames.size() == 1)
        return "one still frame (no cycle ranges)";
    return std::to_string(frames.size()) + " frames, " +
           Seconds(frames.back().start + frames.back().delay) + " seconds a loop";
}

int MakeGif(const ConvertRequest& request, std::ostream& out, std::ostream& err) {
    TileLayout layout;
    if (!ParseLayout(request, layout, err))
        return ConvertMisused;
    CycleInputs inputs;
    if (const int status = ReadCycleInputs(request, inputs, out, err))
        return status;
    const std::string& outPath = request.operands[1];
    if (!OutputsAreApart(inputs.paths, {outPath}, err))
        return ConvertMisused;

    const std::vector<PaletteFrame> frames =
        ShownPaletteFrames(WidenPalette(inputs.palette), inputs.ranges, inputs.frames);
    const int width = LayoutWidth(layout), height = LayoutHeight(layout);
    std::vector<uint8_t> gif;
    std::string error;
    if (!EncodePaletteAnimation(width, height, LayOutTile(inputs.pixels, layout), frames, gif,
                                error))
        return Fail(err, OutputName(outPath) + ": " + error);
    if (!WriteOutput(outPath, gif, error))
        return Fail(err, error);
    out << OneLine(OutputName(outPath)) << ": " << Size(width, height) << " pixels, "
        << Timing(inputs.frames) << "\n";
    return ConvertSucceeded;
}

int MakeFrames(const ConvertRequest& request, std::ostream& out, std::ostream& err) {
    TileLayout scale;
    if (!ParseLayout(request, scale, err))
        return ConvertMisused;
    CycleInputs inputs;
    if (const int status = ReadCycleInputs(request, inputs, out, err))
        return status;
    const std::string& outPath = request.operands[1];
    if (request.tsx && !StandardOutputIsAlone(request, {outPath, *request.tsx}, err))
        return ConvertMisused;
    std::vector<std::string> outputs{outPath};
    if (request.tsx)
        outputs.push_back(*request.tsx);
    if (!OutputsAreApart(inputs.paths, outputs, err))
        return ConvertMisused;

    const SheetSpacing spacing{scale.scale, 0, 0, 0};
    const int count = int(inputs.frames.size());
    const int columns = std::min(count, MaxSheetSide / TileSpan(spacing));
    const SheetLayout layout = LayoutInColumns(spacing, count, columns);
    if (SheetHeight(layout) > MaxSheetSide)
        return Misuse(err, request.command,
                      "the frames would be " + Size(SheetWidth(layout), SheetHeight(layout)) +
                          " pixels, more than " + std::to_string(MaxSheetSide) + " on a side");
    // Each frame's pixels take the entry whose colour they show, so one palette serves all.
    std::vector<TilePixels> tiles(inputs.frames.size());
    std::vector<TileFrame> animation;
    for (size_t k = 0; k < inputs.frames.size(); ++k) {
        const ShownEntries entries = ShownEntriesAt(inputs.ranges, inputs.frames[k].start);
        for (size_t i = 0; i < TilePixelCount; ++i)
            tiles[k][i] = entries[inputs.pixels[i]];
        if (count > 1)
            animation.push_back({int(k), inputs.frames[k].delay * 10});
    }

    if (const int status =
            WriteSheetWithTileset(outPath, request.tsx, layout, LayOutSheet(tiles, layout),
                                  inputs.palette, animation, err))
        return status;
    const int tile = TileSpan(spacing);
    out << OneLine(OutputName(outPath)) << ": " << Size(SheetWidth(layout), SheetHeight(layout))
        << " pixels\n"
        << Timing(inputs.frames) << "; columns " << layout.columns << ", rows " << layout.rows
        << ", tile size " << Size(tile, tile) << "\n";
    return ConvertSucceeded;
}

} // namespace

bool IsCycleCommand(const std::string& command) {
    return command == "gif" || command == "frames";
}

const char* CycleCommandHelp(const std::string& command) {
    return command == "gif" ? gifHelp : framesHelp;
}

const char* CycleCommandOperands(const std::string& command) {
    return command == "gif" ? "TILE and OUT.gif" : "TILE and OUT.png";
}

int MakeCycleAnimation(const ConvertRequest& request, std::ostream& out, std::ostream& err) {
    return request.command == "gif" ? MakeGif(request, out, err) : MakeFrames(request, out, err);
}
