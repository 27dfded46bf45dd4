// Writes the seed corpora of the fuzz targets from readable sources: key scripts for the
// key-driven targets, real files for the loaders; and shows a key-driven target's input
// as the key script it stands for.
//   fuzz_seeds DIRECTORY              (usually fuzz/corpus)
//   fuzz_seeds --script INPUT TARGET
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/palette_bytes.h"
#include "convert/palette_codecs.h"
#include "image/indexed_png.h"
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
    {"turns", "emmm<Space><Right><Space>vuoVUO<C-z><C-y>"},
    {"brush", "emmm<Space><Right><Space>g<Right><Down><Enter><Right>pg<Esc>P<C-c><C-v>"
              "ttg<Left><Left><Up>xqn<Enter>kkkp<C-z>lnone<Enter>q<C-v>"},
    {"cycling", "mm<Right><Right><F7><F8><F8><Down><Down><F7>mmm<F7><F9>ecs<F9>cyc<Enter>"
                "<C-z><C-z><C-y>lcyc<Enter><F7><F9>"},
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
        {KeyCtrlV, "C-v"},
        {KeyCtrlY, "C-y"},
        {KeyCtrlZ, "C-z"},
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
        {"brush_taken", "emm<Space>tg<Left><Up><Enter>"},
        {"cycling_paused", "mm<Right><Right><F7><F8><F9>"},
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

void WriteText(const fs::path& path, const std::string& text) {
    Write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A palette of a few colours, the rest black, for the short seeds.
Palette6 FewColours() {
    Palette6 palette{};
    const uint8_t colours[] = {63, 0, 0, 0, 63, 0, 0, 0, 63, 21, 42, 63};
    std::copy(std::begin(colours), std::end(colours), palette.begin());
    return palette;
}

// The converter's palette readers: each format as the converter writes it, and as other
// programs write it (comments, prefixes, groups, other colour models, other versions).
bool WriteConvertPaletteSeeds(const fs::path& root) {
    const Palette6& defaults = DefaultPalette();
    const struct {
        const char* target;
        PaletteFormat format;
    } written[] = {
        {"palette_hex_fuzzer", PaletteFormat::Hex},
        {"palette_paintnet_fuzzer", PaletteFormat::PaintNet},
        {"palette_ase_fuzzer", PaletteFormat::Ase},
        {"palette_aco_fuzzer", PaletteFormat::Aco},
        {"palette_riff_fuzzer", PaletteFormat::Riff},
        {"palette_gimp_fuzzer", PaletteFormat::Gimp},
    };
    for (const auto& w : written) {
        fs::create_directories(root / w.target);
        Write(root / w.target / "default", EncodePalette(w.format, defaults, "default"));
        std::vector<uint8_t> few = EncodePalette(w.format, FewColours(), "few");
        Write(root / w.target / "written", few);
        few.resize(few.size() / 3);
        Write(root / w.target / "cut_short", few);
    }
    WriteText(root / "palette_hex_fuzzer" / "prefixes", "#FF0000\r\n0x00ff00\r\n\r\n0000FF\r\n");
    WriteText(root / "palette_hex_fuzzer" / "comments",
              "# Sunset\n#Colours: 2\nff8000\n# x\n102030\n");
    WriteText(root / "palette_paintnet_fuzzer" / "comments",
              ";paint.net Palette File\r\n;Colors: 2\r\nFFFF0000\r\n;between\r\n80102030\r\n");
    WriteText(
        root / "palette_gimp_fuzzer" / "rgba",
        "GIMP Palette\nName: alpha\nColumns: 2\nChannels: RGBA\n# c\n255 0 0 128 Red\n0 0 255 "
        "255\n");
    WriteText(root / "palette_gimp_fuzzer" / "cr_line_ends",
              "GIMP palette\rName: old Mac\r255 0 0 Red\r0 0 255\r");

    // .ase: a group around an RGB and a CMYK colour, then LAB and grey.
    std::vector<uint8_t> ase{'A', 'S', 'E', 'F', 0, 1, 0, 0, 0, 0, 0, 6};
    auto block = [&](unsigned type, const std::vector<uint8_t>& data) {
        PutBig16(ase, type);
        PutBig16(ase, unsigned(data.size() >> 16));
        PutBig16(ase, unsigned(data.size() & 0xFFFF));
        ase.insert(ase.end(), data.begin(), data.end());
    };
    auto colour = [](const char* model, std::vector<float> values) {
        std::vector<uint8_t> data{0, 2, 0, 'c', 0, 0};
        data.insert(data.end(), model, model + 4);
        for (float v : values) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, 4);
            for (int shift = 24; shift >= 0; shift -= 8)
                data.push_back(uint8_t(bits >> shift));
        }
        data.insert(data.end(), {0, 2});
        return data;
    };
    block(0xC001, {0, 2, 0, 'g', 0, 0});
    block(0x0001, colour("RGB ", {1.0f, 0.5f, 0.0f}));
    block(0x0001, colour("CMYK", {0.0f, 1.0f, 1.0f, 0.0f}));
    block(0xC002, {});
    block(0x0001, colour("LAB ", {0.5f, 20.0f, -30.0f}));
    block(0x0001, colour("Gray", {0.25f}));
    Write(root / "palette_ase_fuzzer" / "models_and_group", ase);

    // .aco: version 1 alone of every colour space with an RGB value, and version 2 alone.
    std::vector<uint8_t> aco1, aco2;
    const unsigned spaces[][5] = {{0, 65535, 0, 0, 0},
                                  {1, 21845, 65535, 65535, 0},
                                  {2, 0, 65535, 65535, 65535},
                                  {7, 5000, 2000, 63536, 0},
                                  {8, 2500, 0, 0, 0}};
    PutBig16(aco1, 1);
    PutBig16(aco1, 5);
    PutBig16(aco2, 2);
    PutBig16(aco2, 5);
    for (const auto& c : spaces) {
        for (unsigned v : c) {
            PutBig16(aco1, v);
            PutBig16(aco2, v);
        }
        aco2.insert(aco2.end(), {0, 0, 0, 2, 0, 'n', 0, 0});
    }
    Write(root / "palette_aco_fuzzer" / "version_1_spaces", aco1);
    Write(root / "palette_aco_fuzzer" / "version_2_alone", aco2);
    // Photoshop's own: version 1, version 2, then blocks of its own.
    std::vector<uint8_t> photoshop = EncodePalette(PaletteFormat::Aco, FewColours(), "");
    for (const char* blockName : {"8BIMphry", "8BIMcinf"}) {
        PutChars(photoshop, blockName);
        PutBig32(photoshop, 6);
        photoshop.insert(photoshop.end(), {1, 2, 3, 4, 5, 6});
    }
    Write(root / "palette_aco_fuzzer" / "photoshop_blocks", photoshop);

    // RIFF: another chunk, odd-sized, before the palette.
    std::vector<uint8_t> riff{'R', 'I', 'F', 'F', 28, 0, 0, 0, 'P', 'A', 'L', ' ', 'o', 'f',
                              'f', 'l', 3,   0,   0,  0, 1, 2, 3,   0,   'd', 'a', 't', 'a',
                              8,   0,   0,   0,   0,  3, 1, 0, 255, 128, 0,   0};
    Write(root / "palette_riff_fuzzer" / "other_chunk", riff);

    // Every format as the one input of the converter, which tells them apart, the 8-bit
    // colour tables, and what is no palette.
    const fs::path any = root / "palette_detect_fuzzer";
    fs::create_directories(any);
    for (const auto& w : written)
        Write(any / w.target, EncodePalette(w.format, FewColours(), "few"));
    Write(any / "raw", EncodeRawPalette(defaults));
    std::vector<uint8_t> act(768);
    for (size_t i = 0; i < act.size(); ++i)
        act[i] = WidenComponent(defaults[i]);
    Write(any / "colour_table", act);
    act.insert(act.end(), {0, 16, 0xFF, 0xFF});
    Write(any / "adobe_colour_table", act);
    WriteText(any / "readme", "# A README\n\nNo colours here.\n");
    Write(any / "photoshop_cut_short", {0, 1, 0xEA, 0x60});

    // PNG palette images: the sheet the converter writes, a strip, a grid of swatches.
    const fs::path images = root / "palette_image_fuzzer";
    fs::create_directories(images);
    std::string error;
    const std::vector<uint8_t> sheet = PaletteSheetPixels();
    std::vector<uint8_t> strip(8), grid(24 * 16);
    for (size_t i = 0; i < strip.size(); ++i)
        strip[i] = uint8_t(i * 3);
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = uint8_t(i % 24 / 8 + i / 24 / 8 * 3);
    const Rgb8Palette wide = WidenPalette(defaults);
    return WriteIndexedPng((images / "sheet").string(), SheetSide, SheetSide, sheet.data(), wide,
                           error) &&
           WriteIndexedPng((images / "strip").string(), 8, 1, strip.data(), wide, error) &&
           WriteIndexedPng((images / "grid").string(), 24, 16, grid.data(), wide, error);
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
    return WriteConvertPaletteSeeds(root) && WriteRecoverySeeds(root / "recovery_file_fuzzer") &&
                   WriteKeySeeds(root / "keys_fuzzer", keySeeds) &&
                   WriteKeySeeds(root / "prompt_fuzzer", promptSeeds)
               ? 0
               : 1;
}
