// tesselcraft-replay: runs the editor headless from a key script and writes the screen.
#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "image/indexed_png.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/script/key_script.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "shell/main_loop.h"

namespace {

const char usage[] = "usage: tesselcraft-replay [--keys FILE] [--screen OUT.png] [--raw OUT] "
                     "[--descriptors]\n"
                     "       [--state DIR]  keep recovery files in DIR, as the editor does\n";

// The script is checked whole before the run and then fed to the editor a line at a time
// as it asks for keys, so a script of a million keys needs no more memory than a short
// one. A named key never spans lines, so the lines parse as the whole text would.
std::unique_ptr<std::istream> OpenScript(const std::string& path) {
    if (path == "-") {
        // Standard input is read once, so it is kept for the second pass.
        auto text = std::make_unique<std::stringstream>();
        *text << std::cin.rdbuf();
        if (std::cin.bad())
            return nullptr;
        return text;
    }
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in)
        return nullptr;
    return in;
}

bool CheckScript(std::istream& in, std::string& error) {
    std::string line;
    size_t offset = 0;
    while (std::getline(in, line)) {
        const KeyScript keys = ParseKeyScript(line, offset);
        if (!keys.ok) {
            error = keys.error;
            return false;
        }
        offset += line.size() + 1;
    }
    if (in.bad()) {
        error = "cannot read the keys";
        return false;
    }
    in.clear();
    in.seekg(0);
    return true;
}

std::istream* scriptBeingRun;

bool FeedNextLine() {
    std::string line;
    while (std::getline(*scriptBeingRun, line)) {
        KeyScript keys = ParseKeyScript(line);
        for (std::string& key : keys.keys)
            PushKey(std::move(key));
        if (!keys.keys.empty())
            return true;
    }
    return false;
}

int OpenDescriptorCount() {
    DIR* directory = opendir("/proc/self/fd");
    if (!directory)
        return -1;
    int count = 0;
    while (const dirent* entry = readdir(directory))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(directory);
    return count - 1; // the directory stream's own
}

bool WriteRaw(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(FrameBuffer), FrameBufferSize);
    out.write(reinterpret_cast<const char*>(DacEntries().data()), 768);
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string keysPath = "-", screenPath, rawPath;
    bool reportDescriptors = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
        if (arg == "--descriptors") {
            reportDescriptors = true;
            continue;
        }
        if (arg == "--state" && i + 1 < argc) {
            SetStateFolder(argv[++i]);
            continue;
        }
        if ((arg == "--keys" || arg == "--screen" || arg == "--raw") && i + 1 < argc) {
            std::string& target = arg == "--keys"     ? keysPath
                                  : arg == "--screen" ? screenPath
                                                      : rawPath;
            target = argv[++i];
            continue;
        }
        std::cerr << "tesselcraft-replay: unexpected argument \"" << arg << "\"\n" << usage;
        return 2;
    }

    const std::unique_ptr<std::istream> script = OpenScript(keysPath);
    if (!script) {
        std::cerr << "tesselcraft-replay: cannot read " << keysPath << "\n";
        return 2;
    }
    std::string error;
    if (!CheckScript(*script, error)) {
        std::cerr << "tesselcraft-replay: " << error << "\n";
        return 2;
    }

    DiscardKeys();
    scriptBeingRun = script.get();
    SetKeyRefill(FeedNextLine);
    const RunOutcome outcome = RunScripted(RunEditor);
    SetKeyRefill(nullptr);
    std::cout << (outcome == RunOutcome::Ended ? "ended" : "idle") << std::endl;
    // What the run left open: the standard streams and the script file should be all.
    if (reportDescriptors)
        std::cout << "descriptors " << OpenDescriptorCount() << std::endl;

    int status = 0;
    if (!screenPath.empty() && !WriteIndexedPng(screenPath, ScreenWidth, ScreenHeight, FrameBuffer,
                                                WidenPalette(DacEntries()), error)) {
        std::cerr << "tesselcraft-replay: " << error << "\n";
        status = 1;
    }
    if (!rawPath.empty() && !WriteRaw(rawPath)) {
        std::cerr << "tesselcraft-replay: cannot write " << rawPath << "\n";
        status = 1;
    }
    return status;
}
