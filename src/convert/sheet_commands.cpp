#include "convert/sheet_commands.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "convert/command_line.h"
#include "convert/header_text.h"
#include "convert/input_files.h"
#include "convert/output_files.h"
#include "convert/tile_sheet.h"
#include "convert/tileset_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int MaxScale = 32;

bool ParseAmount(const ConvertRequest& request, const std::optional<std::string>& text,
                 const char* option, int min, int max, int& value, std::ostream& err) {
    if (!text || ParseWholeNumber(*text, min, max, 5, value))
        return true;
    Misuse(err, request.command,
           std::string(option) + " takes a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", not \"" + *text + "\"");
    return false;
}

bool ParseSpacing(const ConvertRequest& request, SheetSpacing& spacing, std::ostream& err) {
    return ParseAmount(request, request.scale, "--scale", 1, MaxScale, spacing.scale, err) &&
           ParseAmount(request, request.margin, "--margin", 0, MaxSheetSide, spacing.margin, err) &&
           ParseAmount(request, request.spacing, "--spacing", 0, MaxSheetSide, spacing.spacing,
                       err) &&
           ParseAmount(request, request.extrude, "--extrude", 0, MaxSheetSide, spacing.extrude,
                       err);
}

std::string Size(int64_t width, int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Refuses an output that is an input under any name.
bool OutputIsApart(const std::vector<std::string>& inputs, const std::string& output,
                   std::ostream& err) {
    const std::string input = InputThatIs(inputs, output);
    if (input.empty())
        return true;
    Fail(err, OutputName(output) + ": is the input " + input + "; give the output another name",
         ConvertMisused);
    return false;
}

} // namespace

// Standard output takes one output only; sheet with a tileset and split write more.
bool StandardOutputIsAlone(const ConvertRequest& request, const std::vector<std::string>& outputs,
                           std::ostream& err) {
    for (const std::string& output : outputs)
        if (IsStandardOutput(output)) {
            Misuse(err, request.command,
                   "\"-\" (standard output) is for a command of one output: give each output a "
                   "file name");
            return false;
        }
    return true;
}

// Refuses an output that is an input, or another output, under any name.
bool OutputsAreApart(const std::vector<std::string>& inputs,
                     const std::vector<std::string>& outputs, std::ostream& err) {
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!OutputIsApart(inputs, outputs[i], err))
            return false;
        for (size_t j = 0; j < i; ++j)
            if (WouldWriteOver(outputs[i], outputs[j])) {
                Fail(err,
                     outputs[i] + ": is also the output " + outputs[j] +
                         "; give each output a name of its own",
                     ConvertMisused);
                return false;
            }
    }
    return true;
}

namespace {

std::string TileFileName(size_t index, size_t count) {
    const size_t digits = std::max<size_t>(3, std::to_string(count - 1).size());
    std::string number = std::to_string(index);
    number.insert(0, digits - number.size(), '0');
    return "tile-" + number + ".tile";
}

// The message for a sheet whose side does not divide into cells: the nearest sides that
// would, below and above.
std::string NearestSpans(const char* side, const SpanFit& fit) {
    if (fit.below == 0)
        return std::string("the nearest ") + side + " that fits is " + std::to_string(fit.above);
    return std::string("the nearest ") + side + "s that fit are " + std::to_string(fit.below) +
           " and " + std::to_string(fit.above);
}

// The folders of path that do not exist yet, the deepest first.
std::vector<fs::path> MissingFolders(const fs::path& path) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path folder = fs::absolute(path).lexically_normal();
         !folder.empty() && !fs::exists(fs::symlink_status(folder, error));
         folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.parent_path())
            break;
    }
    return missing;
}

void RemoveFolders(const std::vector<fs::path>& folders) {
    std::error_code error;
    for (const fs::path& folder : folders)
        fs::remove(folder, error); // only while empty
}

} // namespace

int WriteSheetWithTileset(const std::string& imagePath,
                          const std::optional<std::string>& tilesetPath, const SheetLayout& layout,
                          const std::vector<uint8_t>& image, const Palette6& palette,
                          const std::vector<TileFrame>& firstTileFrames, std::ostream& err) {
    std::vector<OutputFile> files(1);
    files[0].path = imagePath;
    std::string error;
    if (!EncodeIndexedPng(int(SheetWidth(layout)), int(SheetHeight(layout)), image.data(),
                          WidenPalette(palette), files[0].bytes, error))
        return Fail(err, OutputName(imagePath) + ": " + error);
    if (tilesetPath) {
        const std::string source = ImagePathFromTileset(imagePath, *tilesetPath);
        // XML has no way to write other control characters, nor bytes that are not UTF-8.
        if (!IsXmlText(source))
            return Fail(err,
                        *tilesetPath + ": a tileset cannot give the image's path " + source +
                            " (XML holds UTF-8 text without control characters); give the "
                            "image another name",
                        ConvertMisused);
        const std::string text =
            EncodeTileset(layout, fs::path(*tilesetPath).stem().string(), source, firstTileFrames);
        files.push_back({*tilesetPath, std::vector<uint8_t>(text.begin(), text.end())});
    }
    if (!WriteOutputs(files, error))
        return Fail(err, error);
    return ConvertSucceeded;
}

int MakeSheet(const ConvertRequest& request, std::ostream& out, std::ostream& err) {
    SheetSpacing spacing;
    if (!ParseSpacing(request, spacing, err))
        return ConvertMisused;
    const std::string& outPath = request.operands[0];
    const std::vector<std::string> tilePaths(request.operands.begin() + 1, request.operands.end());
    const int tiles = int(tilePaths.size());
    int columns = 0;
    if (!ParseAmount(request, request.columns, "--columns", 1, MaxSheetSide, columns, err))
        return ConvertMisused;
    if (!request.columns)
        columns = ClosestToSquareColumns(spacing, tiles);
    const SheetLayout layout = LayoutInColumns(spacing, tiles, columns);
    if (request.tsx && !StandardOutputIsAlone(request, {outPath, *request.tsx}, err))
        return ConvertMisused;
    if (SheetWidth(layout) > MaxSheetSide || SheetHeight(layout) > MaxSheetSide)
        return Misuse(err, request.command,
                      "the sheet would be " + Size(SheetWidth(layout), SheetHeight(layout)) +
                          " pixels, more than " + std::to_string(MaxSheetSide) + " on a side");

    Palette6 palette{};
    if (!LoadPaletteOption(request, palette, out, err))
        return ConvertFailed;
    std::vector<TilePixels> pixels(tilePaths.size());
    for (size_t i = 0; i < tilePaths.size(); ++i) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadInputFile(tilePaths[i], PictureInput, bytes, error))
            return Fail(err, error, ConvertMisused);
        if (!DecodePictureFile(bytes, pixels[i], error))
            return Fail(err, tilePaths[i] + ": " + error, ConvertMisused);
    }
    std::vector<std::string> inputs = tilePaths;
    if (request.palette)
        inputs.push_back(*request.palette);
    std::vector<std::string> outputs{outPath};
    if (request.tsx)
        outputs.push_back(*request.tsx);
    if (!OutputsAreApart(inputs, outputs, err))
        return ConvertMisused;

    const int status = WriteSheetWithTileset(outPath, request.tsx, layout,
                                             LayOutSheet(pixels, layout), palette, {}, err);
    if (status != ConvertSucceeded)
        return status;
    const int tile = TileSpan(spacing);
    out << OneLine(OutputName(outPath)) << ": " << Size(SheetWidth(layout), SheetHeight(layout))
        << " pixels\n"
        << "tiles " << tiles << ", columns " << layout.columns << ", rows " << layout.rows << "\n"
        << "tile size " << Size(tile, tile) << ", margin " << TilesetMargin(spacing) << ", spacing "
        << TilesetSpacing(spacing) << "\n";
    return ConvertSucceeded;
}

int SplitSheet(const ConvertRequest& request, std::ostream& out, std::ostream& err) {
    SheetSpacing spacing;
    if (!ParseSpacing(request, spacing, err))
        return ConvertMisused;
    const std::string& sheetPath = request.operands[0];
    const std::string& folder = request.operands[1];
    if (request.paletteOut && !StandardOutputIsAlone(request, {*request.paletteOut}, err))
        return ConvertMisused;
    std::vector<uint8_t> bytes;
    PngImage image;
    std::string error;
    if (!ReadInputFile(sheetPath, SheetPngInput, bytes, error))
        return Fail(err, error, ConvertMisused);
    if (!DecodePng(bytes, image, error))
        return Fail(err, sheetPath + ": " + error, ConvertMisused);
    if (image.width > MaxSheetSide || image.height > MaxSheetSide)
        return Fail(err,
                    sheetPath + ": the sheet is " + Size(image.width, image.height) +
                        " pixels, more than " + std::to_string(MaxSheetSide) + " on a side",
                    ConvertMisused);
    const SpanFit across = FitSpan(spacing, image.width);
    const SpanFit down = FitSpan(spacing, image.height);
    if (across.cells == 0 || down.cells == 0) {
        std::string nearest = across.cells == 0 ? NearestSpans("width", across) : "";
        if (down.cells == 0)
            nearest += (nearest.empty() ? "" : ", ") + NearestSpans("height", down);
        const int tile = TileSpan(spacing);
        return Fail(err,
                    sheetPath + ": the sheet is " + Size(image.width, image.height) +
                        " pixels, not whole cells of " + Size(tile, tile) + " with margin " +
                        std::to_string(spacing.margin) + " and spacing " +
                        std::to_string(spacing.spacing) + ": " + nearest,
                    ConvertMisused);
    }
    Palette6 palette{};
    if (!LoadPaletteOption(request, palette, out, err))
        return ConvertFailed;
    const SheetLayout layout{spacing, across.cells * down.cells, across.cells, down.cells};
    const std::vector<TilePixels> tiles = CutSheet(image, layout, WidenPalette(palette));

    std::vector<std::string> outputs;
    for (size_t i = 0; i < tiles.size(); ++i)
        outputs.push_back((fs::path(folder) / TileFileName(i, tiles.size())).string());
    if (request.paletteOut)
        outputs.push_back(*request.paletteOut);
    std::error_code statusError;
    const fs::file_status folderStatus = fs::status(folder, statusError);
    if (fs::exists(folderStatus) && !fs::is_directory(folderStatus))
        return Fail(err, folder + ": is not a folder", ConvertMisused);
    if (!request.force)
        for (const std::string& output : outputs)
            if (fs::exists(fs::symlink_status(output, statusError)))
                return Fail(err, output + ": is there already; give --force to replace it",
                            ConvertMisused);
    std::vector<std::string> inputs{sheetPath};
    if (request.palette)
        inputs.push_back(*request.palette);
    for (const std::string& output : outputs)
        if (!OutputIsApart(inputs, output, err))
            return ConvertMisused;
    // The tile files' names all differ; only the palette's can meet one of them.
    if (request.paletteOut)
        for (size_t i = 0; i < tiles.size(); ++i)
            if (WouldWriteOver(*request.paletteOut, outputs[i]))
                return Fail(err,
                            *request.paletteOut + ": is also the output " + outputs[i] +
                                "; give each output a name of its own",
                            ConvertMisused);

    Palette6 sheetPalette = palette;
    if (image.indexed) {
        sheetPalette.fill(0);
        for (size_t i = 0; i < image.palette.size() && i < sheetPalette.size(); ++i)
            sheetPalette[i] = NarrowComponent(image.palette[i]);
    }
    const std::vector<fs::path> madeFolders = MissingFolders(folder);
    if (!madeFolders.empty() && !fs::create_directories(folder, statusError))
        return Fail(err, folder + ": " + statusError.message());
    std::vector<OutputFile> files(outputs.size());
    for (size_t i = 0; i < outputs.size(); ++i)
        files[i] = {outputs[i], i < tiles.size() ? EncodePictureFile(tiles[i])
                                                 : EncodeRawPalette(sheetPalette)};
    if (!WriteOutputs(files, error)) {
        RemoveFolders(madeFolders);
        return Fail(err, error);
    }
    out << OneLine(folder) << ": " << tiles.size() << " tiles, " << TileFileName(0, tiles.size())
        << " to " << TileFileName(tiles.size() - 1, tiles.size()) << "\n";
    return ConvertSucceeded;
}
