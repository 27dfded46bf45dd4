#pragma once
// Writing the converter's outputs. A command makes each output's bytes whole in memory,
// checks the outputs against its inputs with WouldWriteOver, and hands them over:
//
//     std::string error;
//     if (!WriteOutput(outPath, bytes, error))
//         return Fail(err, error);
//
// or, for outputs that appear together or not at all,
//
//     if (!WriteOutputs({{sheetPath, sheetBytes}, {tilesetPath, tilesetBytes}}, error))
//         return Fail(err, error);
//
// What a name stands for decides how it is written:
// - "-" is standard output, for a command of one output only (the command refuses it
//   where it has several);
// - a regular file, or a name of no file yet: the bytes go to a new file beside it, renamed
//   over it once complete, so that a failure leaves no output and an existing one as it
//   was; an existing file keeps its permission bits, a new one has those the umask leaves;
// - a symbolic link is followed, through every link of a chain, and the file it leads to
//   written as above, beside that file; the link stays as it is;
// - a FIFO, a device or any other file that is not regular is written straight into.
// Of several outputs, the regular files are all written beside their places before any
// other is written, and put in place once every other is written too.
#include <cstdint>
#include <string>
#include <vector>

struct OutputFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Errors are one line, "NAME: reason", NAME as OutputName gives it.
bool WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
bool WriteOutputs(const std::vector<OutputFile>& outputs, std::string& error);

bool IsStandardOutput(const std::string& path);
// The output's name in a message: "standard output" for "-", else the path.
std::string OutputName(const std::string& path);

// True when writing the output would write over file: the same file under any name, a link
// that leads to it, standard output open on it, or, before either exists, the same place.
bool WouldWriteOver(const std::string& output, const std::string& file);
