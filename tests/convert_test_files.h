#pragma once
// What the converter's tests share: a scratch folder per test, file bytes, running the
// real tool, encoding PNGs of every kind, and a standard decoder when one is installed.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "convert/palette_formats.h"

// A fresh, empty folder under the test temporary directory, named after the running
// test and left in place afterwards, so that a failing run can be looked at.
std::string MakeScratchFolder();

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs tesselcraft-convert with the arguments in the given folder.
ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args);

// A PNG of the given colour type and bit depth; samples holds each row's samples packed
// as libpng takes them (one byte per sample at depth 8, two big-endian at 16, several per
// byte below 8). palette is used for palette images.
std::vector<uint8_t> EncodeTestPng(int width, int height, int colourType, int bitDepth,
                                   const std::vector<uint8_t>& samples,
                                   const std::vector<uint8_t>& palette = {},
                                   bool interlaced = false);

// A picture file whose pixel (x, y) is pattern(x, y).
std::vector<uint8_t> PatternPicture(int seed);

// A palette with every component in use and no two entries alike.
Palette6 DistinctPalette();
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
