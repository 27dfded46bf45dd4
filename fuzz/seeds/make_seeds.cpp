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
#include "platform/ports.h"
#include "platform/script/key_script.h"
#include "platform/script/script_host.h"
#include "shell/main_loop.h"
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
    {"through_the_repeat", "ttkea<Right><Right><Up><Up>bf<Enter>kkb+++f<Enter>tt<Left>s<Esc>"},
    {"fill_and_symmetry", "emmm<Space><Right><Space>tttF<C-z>kkkkF<C-y> tK"},
};

// Lines typed at the name prompt.
const Seed promptSeeds[] = {
    {"name", "  GRASS1 <Enter>"},
    {"editing", "ab<Left>c<Ins>d<Home>e<End>f<Backspace><Del><C-Left><C-Right><Tab>g<C-End>"
                "<Esc>h<Enter>"},
    {"quoted", "\"a, b\"<Enter>"},
    {"redo", "a,b<Enter>\"a\"b<Enter>c<Enter>"},
    {"beeps", "<Up><Down><F1><PgUp>x<Enter>"},
    {"break", "abc<C-c>"},
    {"right_at_end", "a<Right><Right><Right>b<Enter>"},
};

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

template <size_t N> bool WriteKeySeeds(const fs::path& directory, const Seed (&seeds)[N]) {
    fs::create_directories(directory);
    for (const Seed& seed : seeds) {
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

// A real tile: a frame, a diagonal and a gradient, with its 20 by 20 header; and files
// that are short, long or carry another header.
void WritePictureSeeds(const fs::path& directory) {
    fs::create_directories(directory);
    std::vector<uint8_t> tile = {20, 0, 20, 0};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            tile.push_back(x == 0 || y == 0 || x == 19 || y == 19 ? 40
                           : x == y                               ? 15
                                                                  : uint8_t(16 + x + y));
    Write(directory / "tile", tile);
    Write(directory / "short", std::vector<uint8_t>(tile.begin(), tile.begin() + 100));
    std::vector<uint8_t> longer = tile;
    longer.resize(1000, 0xAA);
    Write(directory / "long", longer);
    std::vector<uint8_t> otherHeader = tile;
    otherHeader[0] = 0xFF, otherHeader[1] = 0x7F, otherHeader[2] = 3;
    Write(directory / "other_header", otherHeader);
    Write(directory / "empty", {});
}

// The default palette, its inverse, two entries, and bytes past 63.
void WritePaletteSeeds(const fs::path& directory) {
    fs::create_directories(directory);
    const auto& defaults = DefaultPalette();
    const std::vector<uint8_t> palette(defaults.begin(), defaults.end());
    Write(directory / "default", palette);
    std::vector<uint8_t> inverse = palette;
    for (uint8_t& byte : inverse)
        byte = uint8_t(63 - byte);
    Write(directory / "inverse", inverse);
    Write(directory / "red_green", {63, 0, 0, 0, 63, 0});
    std::vector<uint8_t> high(800);
    for (size_t i = 0; i < high.size(); ++i)
        high[i] = uint8_t(64 + i);
    Write(directory / "high_bits", high);
}

std::vector<uint8_t> ScreenImage(uint16_t length, size_t dataBytes) {
    std::vector<uint8_t> image = {
        0xFD, 0x00, 0xA0, 0x00, 0x00, uint8_t(length & 0xFF), uint8_t(length >> 8)};
    for (size_t i = 0; i < dataBytes; ++i)
        image.push_back(uint8_t(i % 320 / 20 + 16 * (i / 3200)));
    return image;
}

// A whole screen, its top row, nothing, a file cut short and a header cut short.
void WriteScreenImageSeeds(const fs::path& directory) {
    fs::create_directories(directory);
    Write(directory / "whole_screen", ScreenImage(64000, 64000));
    Write(directory / "top_row", ScreenImage(320, 320));
    Write(directory / "nothing", ScreenImage(0, 0));
    Write(directory / "cut_short", ScreenImage(1000, 10));
    std::vector<uint8_t> header = ScreenImage(0, 0);
    header.resize(5);
    Write(directory / "header_cut_short", header);
}

// Recovery files as the editor leaves them after a few kinds of work, each behind the byte
// that has the fuzz target take them as they are; and one cut short.
bool WriteRecoverySeeds(const fs::path& directory) {
    fs::create_directories(directory);
    const Seed seeds[] = {
        {"drawn", "emmmm<Space><Right><Down><Space>"},
        {"palette_inverted", "mmm<Right><Down>i"},
        {"shapes_and_options", "ea<Right><Right><Down>bf<Enter>b+++f<Enter>r<Right>mmm<Space>d"},
        {"saved_then_changed", "emm<Space>spic<Enter><Right><Space>"},
    };
    const fs::path state = directory / "state.tmp";
    std::vector<uint8_t> last;
    for (const Seed& seed : seeds) {
        fs::remove_all(state);
        SetStateFolder(state.string());
        DiscardKeys();
        for (const std::string& key : ParseKeyScript(seed.script).keys)
            PushKey(key);
        RunScripted(RunEditor);
        SetStateFolder("");
        last.clear();
        for (const auto& entry : fs::directory_iterator(state))
            if (entry.path().extension() == ".recovery") {
                std::ifstream in(entry.path(), std::ios::binary);
                last.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        if (last.empty()) {
            std::fprintf(stderr, "seed %s: no recovery file\n", seed.name);
            return false;
        }
        last.insert(last.begin(), 0);
        Write(directory / seed.name, last);
    }
    fs::remove_all(state);
    fs::remove("pic");
    last.resize(last.size() / 2);
    Write(directory / "cut_short", last);
    return true;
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
    WritePictureSeeds(root / "picture_fuzzer");
    WritePaletteSeeds(root / "palette_fuzzer");
    WriteScreenImageSeeds(root / "screen_image_fuzzer");
    return WriteRecoverySeeds(root / "recovery_file_fuzzer") &&
                   WriteKeySeeds(root / "keys_fuzzer", keySeeds) &&
                   WriteKeySeeds(root / "prompt_fuzzer", promptSeeds)
               ? 0
               : 1;
}
