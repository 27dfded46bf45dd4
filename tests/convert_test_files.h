#pragma once
// What the converter's tests share: a scratch folder per test, file bytes, running the
// real tool, encoding PNGs of every kind, and a standard decoder when one is installed.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "convert/palette_formats.h"
#include "image/png_reader.h"

// A fresh, empty folder under the test temporary directory, named after the running
// test and left in place afterwards, so that a failing run can be looked at.
std::string MakeScratchFolder();

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
// A text's bytes.
std::vector<uint8_t> Bytes(const std::string& text);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);
// Everything under a folder, by path: a file's bytes, "/" for a folder, "-> TARGET" for a
// link, and the kind of anything else (never opened, so a FIFO does not block).
std::map<std::string, std::vector<uint8_t>> FolderSnapshot(const std::string& folder);
// A PNG file decoded, failing the test when it does not decode.
PngImage ReadPngFile(const std::string& path);

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs tesselcraft-convert with the arguments in the given folder.
ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args);
// Runs it with its standard output open on a file of the folder, read and write and not
// cut short, as a shell's 1<>FILE does; out is then empty.
ToolRun RunToolWritingInto(const std::string& folder, const std::vector<std::string>& args,
                           const std::string& file);
void ExpectSucceeds(const ToolRun& run);
// Runs the tool with arguments it must refuse: the status, the one line "tesselcraft-convert:
// MESSAGE" on standard error, nothing on standard output, and the folder as it was.
void ExpectRefusedLeavingFolderAsItWas(const std::string& folder,
                                       const std::vector<std::string>& args, int status,
                                       const std::string& message);

// A PNG of the given colour type and bit depth; samples holds each row's samples packed
// as libpng takes them (one byte per sample at depth 8, two big-endian at 16, several per
// byte below 8). palette is used for palette images.
std::vector<uint8_t> EncodeTestPng(int width, int height, int colourType, int bitDepth,
                                   const std::vector<uint8_t>& samples,
                                   const std::vector<uint8_t>& palette = {},
                                   bool interlaced = false);

// A picture file whose pixel (x, y) is pattern(x, y).
std::vector<uint8_t> PatternPicture(int seed);
// Picture files t0.tile, t1.tile, ... of PatternPicture(0), (1), ... in the folder; their names.
std::vector<std::string> WriteTiles(const std::string& folder, int count);

// A palette with every component in use and no two entries alike.
Palette6 DistinctPalette();
std::vector<uint8_t> RawBytes(const Palette6& palette);
// The palette whose first entries are these 6-bit colours, the rest black.
Palette6 Leading(std::initializer_list<std::array<uint8_t, 3>> colours);

// A Python interpreter that has PIL, or "" when there is none.
std::string PythonWithPil();
// Runs a Python program with that interpreter in the folder and gives what it printed.
std::string RunPython(const std::string& python, const std::string& program,
                      const std::string& folder);

// True when the program is on the PATH.
bool HaveProgram(const std::string& name);
// Runs one of the map editor Tiled's programs (tmxrasterizer, tiled) with its arguments,
// without a display, its home, caches and settings in folder/home; what it printed in log.
// True when it succeeded.
bool RunTiled(const std::string& folder, const std::vector<std::string>& command, std::string& log);
