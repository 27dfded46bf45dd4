#include "convert_test_files.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

} // namespace

std::string MakeScratchFolder() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs from different checkouts at the same time apart.
    std::string name = std::string("convert-") + test->test_suite_name() + "-" + test->name() +
                       "-" + std::to_string(getpid());
    std::replace(name.begin(), name.end(), '/', '-');
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Each test runs in a process of its own; its folders go when it ends.
    static std::vector<std::filesystem::path> made;
    if (made.empty())
        std::atexit([] {
            for (const auto& f : made)
                std::filesystem::remove_all(f);
        });
    made.push_back(folder);
    return folder.string();
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::vector<uint8_t>> FolderSnapshot(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        const fs::file_status status = entry.symlink_status();
        std::string kind;
        if (fs::is_symlink(status))
            kind = "-> " + fs::read_symlink(entry.path()).string();
        else if (fs::is_directory(status))
            kind = "/";
        else if (!fs::is_regular_file(status))
            kind = "<not a regular file>";
        files[path] =
            kind.empty() ? ReadBytes(path) : std::vector<uint8_t>(kind.begin(), kind.end());
    }
    return files;
}

PngImage ReadPngFile(const std::string& path) {
    PngImage image;
    std::string error;
    EXPECT_TRUE(DecodePng(ReadBytes(path), image, error)) << path << ": " << error;
    return image;
}

namespace {

ToolRun RunToolWithOutput(const std::string& folder, const std::vector<std::string>& args,
                          const std::string& stdoutRedirection) {
    const std::string outPath = folder + "/../" + std::filesystem::path(folder).filename().string();
    std::string command = "cd " + Quote(folder) + " && " + Quote(CONVERT_BINARY);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    command += (stdoutRedirection.empty() ? " >" + Quote(outPath + ".stdout") : stdoutRedirection) +
               " 2>" + Quote(outPath + ".stderr");
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(outPath + ".stdout");
    run.err = ReadText(outPath + ".stderr");
    std::filesystem::remove(outPath + ".stdout");
    std::filesystem::remove(outPath + ".stderr");
    return run;
}

} // namespace

ToolRun RunTool(const std::string& folder, const std::vector<std::string>& args) {
    return RunToolWithOutput(folder, args, "");
}

ToolRun RunToolWritingInto(const std::string& folder, const std::vector<std::string>& args,
                           const std::string& file) {
    return RunToolWithOutput(folder, args, " 1<>" + Quote(file));
}

void ExpectSucceeds(const ToolRun& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

void ExpectRefusedLeavingFolderAsItWas(const std::string& folder,
                                       const std::vector<std::string>& args, int status,
                                       const std::string& message) {
    const auto before = FolderSnapshot(folder);
    const ToolRun run = RunTool(folder, args);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.err, "tesselcraft-convert: " + message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FolderSnapshot(folder), before);
}

std::vector<uint8_t> EncodeTestPng(int width, int height, int colourType, int bitDepth,
                                   const std::vector<uint8_t>& samples,
                                   const std::vector<uint8_t>& palette, bool interlaced) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not encode the test image";
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (size_t i = 0; i + 2 < palette.size(); i += 3)
        colours.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    png_write_info(png, info);
    const size_t rowBytes = samples.size() / size_t(height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(const_cast<png_bytep>(samples.data() + rowBytes * size_t(y)));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> PatternPicture(int seed) {
    std::vector<uint8_t> bytes{20, 0, 20, 0};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            bytes.push_back(uint8_t(x * 13 + y * 29 + seed * 7 + x * y));
    return bytes;
}

std::vector<std::string> WriteTiles(const std::string& folder, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("t" + std::to_string(i) + ".tile");
        WriteBytes(folder + "/" + names.back(), PatternPicture(i));
    }
    return names;
}

std::vector<uint8_t> RawBytes(const Palette6& palette) {
    return std::vector<uint8_t>(palette.begin(), palette.end());
}

Palette6 Leading(std::initializer_list<std::array<uint8_t, 3>> colours) {
    Palette6 palette{};
    size_t i = 0;
    for (const auto& c : colours)
        for (uint8_t v : c)
            palette[i++] = v;
    return palette;
}

Palette6 DistinctPalette() {
    Palette6 palette{};
    for (int i = 0; i < 256; ++i) {
        palette[size_t(3 * i)] = uint8_t(i % 64);
        palette[size_t(3 * i + 1)] = uint8_t(i / 4 % 64);
        palette[size_t(3 * i + 2)] = uint8_t(63 - i / 4);
    }
    return palette;
}

std::string PythonWithPil() {
    for (const std::string python : {"python3", "/usr/bin/python3"})
        if (std::system((Quote(python) + " -c 'import PIL' >/dev/null 2>&1").c_str()) == 0)
            return python;
    return "";
}

std::string RunPython(const std::string& python, const std::string& program,
                      const std::string& folder) {
    WriteText(folder + "/check.py", program);
    const std::string outPath = folder + "/printed";
    // What it printed is the answer, whatever its exit status.
    [[maybe_unused]] const int status = std::system(
        (Quote(python) + " " + Quote(folder + "/check.py") + " >" + Quote(outPath) + " 2>&1")
            .c_str());
    return ReadText(outPath);
}

bool HaveProgram(const std::string& name) {
    return std::system(("command -v " + Quote(name) + " >/dev/null 2>&1").c_str()) == 0;
}

bool RunTiled(const std::string& folder, const std::vector<std::string>& command,
              std::string& log) {
    // Qt keeps caches and settings under the home and XDG folders: all of them here.
    const std::string home = folder + "/home";
    std::filesystem::create_directories(home);
    std::filesystem::permissions(home, std::filesystem::perms::owner_all);
    std::string line = "env QT_QPA_PLATFORM=offscreen";
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
        line += std::string(" ") + variable + "=" + Quote(home);
    for (const std::string& word : command)
        line += " " + Quote(word);
    const std::string logPath = folder + "/tiled.log";
    const int status = std::system((line + " >" + Quote(logPath) + " 2>&1").c_str());
    log = ReadText(logPath);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
