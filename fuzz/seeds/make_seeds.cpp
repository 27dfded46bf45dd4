// Writes the seed corpora of the fuzz targets from readable sources: key scripts for the
// key-driven targets, real files for the loaders; and shows a key-driven target's input
// as the key script it stands for.
//   fuzz_seeds DIRECTORY              (usually fuzz/corpus)
//   fuzz_seeds --script INPUT TARGET
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/keyboard.h"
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

// A key in key script notation.
std::string ScriptFor(const std::string& key) {
    if (key == "<")
        return "<lt>";
    if (key == " ")
        return "<Space>";
    if (key.size() == 1 && key[0] > ' ' && key[0] <= '~')
        return key;
    struct Name {
        std::string key;
        const char* name;
    };
    const Name names[] = {
        {KeyTab, "Tab"},
        {KeyEnter, "Enter"},
        {KeyEsc, "Esc"},
        {KeyBackspace, "Backspace"},
        {KeyCtrlC, "C-c"},
        {KeyUp, "Up"},
        {KeyDown, "Down"},
        {KeyLeft, "Left"},
        {KeyRight, "Right"},
        {ScanKey(ScanHome), "Home"},
        {ScanKey(ScanEnd), "End"},
        {ScanKey(ScanPgUp), "PgUp"},
        {ScanKey(ScanPgDn), "PgDn"},
        {ScanKey(ScanIns), "Ins"},
        {ScanKey(ScanDel), "Del"},
        {ScanKey(ScanCtrlLeft), "C-Left"},
        {ScanKey(ScanCtrlRight), "C-Right"},
        {ScanKey(ScanCtrlEnd), "C-End"},
        {ScanKey(ScanF11), "F11"},
        {ScanKey(ScanF12), "F12"},
    };
    for (const Name& n : names)
        if (key == n.key)
            return std::string("<") + n.name + ">";
    if (key.size() == 2 && key[0] == 0 && uint8_t(key[1]) >= ScanF1 && uint8_t(key[1]) <= ScanF10)
        return "<F" + std::to_string(uint8_t(key[1]) - ScanF1 + 1) + ">";
    return "<?>";
}

bool ShowScript(const char* path, const std::string& target) {
    if (target != "keys_fuzzer" && target != "prompt_fuzzer")
        return true;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string script;
    for (const std::string& key :
         KeysForBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        script += ScriptFor(key);
    std::printf("%s\n", script.c_str());
    return bool(in) || in.eof();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--script")
        return ShowScript(argv[2], argv[3]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIRECTORY | fuzz_seeds --script INPUT TARGET\n");
        return 2;
    }
    const fs::path root = argv[1];
    return WriteKeySeeds(root / "keys_fuzzer") ? 0 : 1;
}
