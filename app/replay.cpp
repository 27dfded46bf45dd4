// tesselcraft-replay: runs the editor headless from a key script and writes the screen.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "image/indexed_png.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/script/key_script.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "shell/main_loop.h"

namespace {

const char usage[] = "usage: tesselcraft-replay [--keys FILE] [--screen OUT.png] [--raw OUT]\n";

bool ReadAll(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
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

    std::string text;
    if (!ReadAll(keysPath, text)) {
        std::cerr << "tesselcraft-replay: cannot read " << keysPath << "\n";
        return 2;
    }
    const KeyScript script = ParseKeyScript(text);
    if (!script.ok) {
        std::cerr << "tesselcraft-replay: " << script.error << "\n";
        return 2;
    }

    DiscardKeys();
    for (const std::string& key : script.keys)
        PushKey(key);
    const RunOutcome outcome = RunScripted(RunEditor);
    std::cout << (outcome == RunOutcome::Ended ? "ended" : "idle") << std::endl;

    int status = 0;
    std::string error;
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
