// Writes the seed corpora of the fuzz targets from readable sources: key scripts for the
// key-driven targets, real files for the loaders.
//   fuzz_seeds DIRECTORY   (usually fuzz/corpus)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/script/key_script.h"
#include "support/key_alphabet.h"

namespace fs = std::filesystem;

namespace {

struct Seed {
    const char* name;
    const char* script;
};

// One short script per feature of the editor.
const Seed keySeeds[] = {
    {"modes", "e<Tab>c<Tab><Tab>E"},
    {"palette_cursor", "<Up><Left> <Right><Right><Down> mmnn"},
    {"tile_cursor", "e<Down><Right><Right> <Up><Left><Left> "},
    {"pixel_tools", "em<Right> <Right> d r <Left> w<Down> "},
    {"invert", "iei"},
    {"line_tool", "ea<Right><Right><Down><Enter>"},
    {"box_tool", "ea<Right><Down><Down>b<Space>f<Enter>a<Esc>"},
    {"circle_tool", "eb<Right><Right>++f<Enter>b+-<Esc>"},
    {"shape_in_palette_mode", "a<Right><Enter>b++<Enter>"},
    {"save_and_load_picture", "em <Right> sfoo<Enter>i lfoo<Enter>"},
    {"save_and_load_palette", "sp<Enter>ilp<Enter>"},
    {"missing_files", "lnothing<Enter>x elnothing<Enter>x"},
    {"prompt_editing", "s  a<Left>b<Ins>c<Home>d<End>e<Backspace><Del><C-Left><C-Right><Tab>"
                       "<C-End><Esc>name<Enter>"},
    {"prompt_quotes", "s\"a,b\"<Enter>sa,b<Enter><Enter>"},
    {"quit_no", "xqn<Tab>xN"},
    {"quit_yes", "xy"},
    {"break", "sab<C-c>"},
};

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool WriteKeySeeds(const fs::path& directory) {
    fs::create_directories(directory);
    for (const Seed& seed : keySeeds) {
        const KeyScript script = ParseKeyScript(seed.script);
        if (!script.ok) {
            std::fprintf(stderr, "seed %s: %s\n", seed.name, script.error.c_str());
            return false;
        }
        std::vector<uint8_t> bytes;
        for (const std::string& key : script.keys) {
            uint8_t byte;
            if (!ByteForKey(key, byte)) {
                std::fprintf(stderr, "seed %s: a key outside the alphabet\n", seed.name);
                return false;
            }
            bytes.push_back(byte);
        }
        Write(directory / seed.name, bytes);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIRECTORY\n");
        return 2;
    }
    const fs::path root = argv[1];
    return WriteKeySeeds(root / "keys_fuzzer") ? 0 : 1;
}
