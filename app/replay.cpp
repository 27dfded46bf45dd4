// tesselcraft-replay: runs the editor headless from a key script and writes the screen.
#include <dirent.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cycling/cycle_clock.h"
#include "editor_keys_help.h"
#include "image/indexed_png.h"
#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/script/key_script.h"
#include "platform/script/script_host.h"
#include "platform/video.h"
#include "shell/main_loop.h"
#include "speech/speech.h"

namespace {

const char usage[] = "usage: tesselcraft-replay [--keys FILE] [--screen OUT.png] [--raw OUT] "
                     "[--at SECONDS] [--descriptors] [--state DIR] [--speak] [--describe]\n";

void PrintHelp() {
    std::cout << usage
              << "\nRuns the Tesselcraft editor without a window from a key script, then writes\n"
                 "its screen. It prints \"ended\" when the editor ended and \"idle\" when the\n"
                 "editor asked for a key the script did not have.\n\n"
                 "Options:\n"
                 "  --keys FILE       the key script; without it, or as -, standard input\n"
                 "  --screen OUT.png  write the screen as an indexed PNG\n"
                 "  --raw OUT         write the 64,000 screen bytes, then the 768 palette bytes\n"
                 "  --at SECONDS      write the screen (and the --raw palette) as shown that\n"
                 "                    many seconds (1.25, say) after cycling last started;\n"
                 "                    without it, in the palette as it is\n"
                 "  --descriptors     print how many descriptors the run left open\n"
                 "  --state DIR       keep recovery files in DIR, as the editor keeps them in\n"
                 "                    $XDG_STATE_HOME/tesselcraft; a run that ends idle leaves\n"
                 "                    its file, as a crash would, for the next run to offer\n"
                 "  --speak           print what the screen comes to show, in words, one line\n"
                 "                    per change, as tesselcraft --speak does; the editor is\n"
                 "                    taken to rest before every key, as if typed slowly\n"
                 "  --describe        after the run, print the whole state in words\n"
                 "  --help            print this help and exit\n"
                 "  --version         print the version and exit\n\n"
                 "The script: every character is one key press, line feeds are ignored, and\n"
                 "<Name> is a named key: Up Down Left Right Home End PgUp PgDn Ins Del Enter\n"
                 "Esc Tab Backspace Space C-Left C-Right C-Up C-Down C-Home C-End C-PgUp\n"
                 "C-PgDn, C-a to C-z, F1 to F12, and lt for \"<\". A script with a fault is\n"
                 "refused, naming its offset, before any key runs (exit status 2).\n\n"
              << EditorKeysHelp;
}

// The script is read in pieces of this size, both to check it whole before the run and
// to feed it to the editor as it asks for keys: memory stays the same whatever the
// script's length and that of its lines.
constexpr size_t PieceSize = 4096;

// Standard input is read once, so it is spooled to a temporary file for the second pass.
FILE* OpenScript(const std::string& path) {
    if (path != "-")
        return std::fopen(path.c_str(), "rb");
    FILE* spool = std::tmpfile();
    if (!spool)
        return nullptr;
    char piece[PieceSize];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, stdin)) > 0)
        if (std::fwrite(piece, 1, got, spool) != got)
            break;
    if (std::ferror(stdin) || std::ferror(spool) || std::fflush(spool) != 0) {
        std::fclose(spool);
        return nullptr;
    }
    std::rewind(spool);
    return spool;
}

bool CheckScript(FILE* script, std::string& error) {
    KeyScriptStream stream;
    std::vector<std::string> keys;
    char piece[PieceSize];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, script)) > 0) {
        keys.clear();
        if (!FeedKeyScript(stream, {piece, got}, keys))
            break;
    }
    if (std::ferror(script)) {
        error = "cannot read the keys";
        return false;
    }
    if (!FinishKeyScript(stream)) {
        error = stream.error;
        return false;
    }
    std::rewind(script);
    return true;
}

FILE* scriptBeingRun;
KeyScriptStream streamBeingRun;

bool FeedNextPiece() {
    std::vector<std::string> keys;
    char piece[PieceSize];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, scriptBeingRun)) > 0) {
        FeedKeyScript(streamBeingRun, {piece, got}, keys);
        for (std::string& key : keys)
            PushKey(std::move(key));
        if (!keys.empty())
            return true;
    }
    return false;
}

// Lines go out as they come, so that a reader at the other end of a pipe follows the run.
// A reader that went away ends the words, not the run.
bool speaking;

// Every poll takes the next key: the moment a person would hear what the last key did.
void SpeakAtPoll() {
    if (speaking)
        speaking = WriteSpokenLines(stdout, SpokenChanges());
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

bool WriteRaw(const std::string& path, const PaletteComponents& palette) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(FrameBuffer), FrameBufferSize);
    out.write(reinterpret_cast<const char*>(palette.data()), std::streamsize(palette.size()));
    out.close();
    return bool(out);
}

// The longest --at: far beyond any period, and the steps' count stays well inside 64 bits.
constexpr int64_t LatestSecond = 1'000'000'000;

// Seconds as digits with or without a fraction, taken exactly to the microsecond: every step
// of every rate falls on a whole microsecond, so the digits after the sixth decide nothing.
bool ParseSeconds(const std::string& text, int64_t& microseconds) {
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return part.find_first_not_of("0123456789") == std::string::npos;
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) ||
        whole.size() > 10)
        return false;
    const int64_t seconds = whole.empty() ? 0 : std::stoll(whole);
    if (seconds > LatestSecond)
        return false;
    std::string sixDigits = fraction.substr(0, 6);
    sixDigits.resize(6, '0');
    microseconds = seconds * MicrosecondsPerSecond + std::stoll(sixDigits);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string keysPath = "-", screenPath, rawPath;
    bool reportDescriptors = false, describe = false;
    std::optional<int64_t> at;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valueFollows = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--version") {
            std::cout << "tesselcraft-replay " << TESSELCRAFT_VERSION << "\n";
            return 0;
        } else if (arg == "--descriptors") {
            reportDescriptors = true;
        } else if (arg == "--speak") {
            speaking = true;
        } else if (arg == "--describe") {
            describe = true;
        } else if (arg == "--keys" && valueFollows) {
            keysPath = argv[++i];
        } else if (arg == "--screen" && valueFollows) {
            screenPath = argv[++i];
        } else if (arg == "--raw" && valueFollows) {
            rawPath = argv[++i];
        } else if (arg == "--at" && valueFollows) {
            int64_t microseconds = 0;
            if (!ParseSeconds(argv[++i], microseconds)) {
                std::cerr << "tesselcraft-replay: --at takes seconds, as 2 or 0.35, not \""
                          << argv[i] << "\"\n";
                return 2;
            }
            at = microseconds;
        } else if (arg == "--state" && valueFollows) {
            SetStateFolder(argv[++i]);
        } else {
            std::cerr << "tesselcraft-replay: unexpected argument \"" << arg << "\"\n" << usage;
            return 2;
        }
    }

    FILE* script = OpenScript(keysPath);
    if (!script) {
        std::cerr << "tesselcraft-replay: cannot read " << keysPath << "\n";
        return 2;
    }
    std::string error;
    if (!CheckScript(script, error)) {
        std::cerr << "tesselcraft-replay: " << error << "\n";
        return 2;
    }

    DiscardKeys();
    scriptBeingRun = script;
    SetKeyRefill(FeedNextPiece);
    if (speaking) {
        std::signal(SIGPIPE, SIG_IGN);
        SetPollObserver(SpeakAtPoll);
    }
    const RunOutcome outcome = RunScripted(RunEditor);
    SetKeyRefill(nullptr);
    SetPollObserver(nullptr);
    // What the last key brought when it ended the editor; a run that ran out of keys ended
    // at a poll, which has said it all.
    if (outcome == RunOutcome::Ended)
        SpeakAtPoll();
    if (describe)
        WriteSpokenLines(stdout, WholeStateInWords());
    std::cout << (outcome == RunOutcome::Ended ? "ended" : "idle") << std::endl;
    // What the run left open: the standard streams and the script file should be all.
    if (reportDescriptors)
        std::cout << "descriptors " << OpenDescriptorCount() << std::endl;

    // The palette as the screen shows it then; the DAC holds it as it is.
    PaletteComponents shown = DacEntries();
    if (at)
        ShownPaletteAt(*at, shown);
    int status = 0;
    if (!screenPath.empty() && !WriteIndexedPng(screenPath, ScreenWidth, ScreenHeight, FrameBuffer,
                                                WidenPalette(shown), error)) {
        std::cerr << "tesselcraft-replay: " << error << "\n";
        status = 1;
    }
    if (!rawPath.empty() && !WriteRaw(rawPath, shown)) {
        std::cerr << "tesselcraft-replay: cannot write " << rawPath << "\n";
        status = 1;
    }
    return status;
}
