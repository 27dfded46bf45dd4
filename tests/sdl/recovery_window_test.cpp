// The real tesselcraft in a real X server, killed with SIGKILL at random moments (some
// inside a picture or palette save, some inside the recovery write itself) and started
// again: "y" must bring back exactly what it showed at one of its last waits at the main
// loop (or what the main loop shows of a wait inside a shape tool), never anything half
// written. A change made inside a shape tool is kept. And two editors at once keep apart.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "recovery/recovery_record.h"
#include "x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int Width = 320, Height = 200;
const std::string Title = "20x20 Tesselcraft";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The recovery files in a folder, by name.
std::map<std::string, std::string> RecoveryFiles(const fs::path& folder,
                                                 const std::string& ending = ".recovery") {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ending)
            files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// A recovery file as two runs that reached the same wait both write it: without the
// record's sequence, which tells when it was written, and the checksum over it. A file
// whose checksum is wrong stays unlike any other.
std::string WithoutSequence(std::string file) {
    constexpr size_t SequenceAt = 546, SequenceBytes = 8;
    if (file.size() < SequenceAt + SequenceBytes + 4)
        return file;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const uint8_t* end = bytes + file.size() - 4;
    const uint32_t stored = uint32_t(end[0] | end[1] << 8 | end[2] << 16) | uint32_t(end[3]) << 24;
    if (Crc32(bytes, file.size() - 4) != stored)
        return "damaged " + file;
    file.replace(SequenceAt, SequenceBytes, SequenceBytes, '\0');
    file.replace(file.size() - 4, 4, 4, '\0');
    return file;
}

// The screen as the window must show it: 320 x 200 colours 0xRRGGBB.
using Screen = std::vector<uint32_t>;

Screen ScreenOfRaw(const std::string& raw) {
    Screen screen;
    if (raw.size() != size_t(Width * Height + 768))
        return screen;
    const auto widen = [](uint8_t v) { return uint32_t((v << 2) | (v >> 4)); };
    for (int i = 0; i < Width * Height; ++i) {
        const size_t entry = 64000 + 3 * size_t(uint8_t(raw[size_t(i)]));
        screen.push_back(widen(uint8_t(raw[entry])) << 16 | widen(uint8_t(raw[entry + 1])) << 8 |
                         widen(uint8_t(raw[entry + 2])));
    }
    return screen;
}

class RecoveryWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = MissingXTools();
        if (!missing.empty())
            GTEST_SKIP() << "SKIPPED the recovery window test: " << missing
                         << " not installed (scripts/install-deps installs them)";
        directory = MakeTestFolder("tesselcraft-recovery");
        fs::create_directories(directory / "work");
        stateHome = directory / "state";
        folder = stateHome / "tesselcraft";
        std::string why;
        ASSERT_TRUE(StartXServer(server, 1024, 768, why)) << why;
    }

    void TearDown() override {
        // A failure says what the editors printed (a sanitizer's report, say) and how they
        // ended, before they are stopped and their logs go.
        if (HasFailure())
            std::printf("%s", EditorsReport().c_str());
        for (const pid_t pid : editors)
            StopProcess(pid);
        StopXServer(server);
        if (!directory.empty()) {
            std::error_code ignored;
            fs::remove_all(directory, ignored);
        }
    }

    // Starts the editor with the test's own state folder, working in directory/work, where
    // the names typed at its prompts go.
    pid_t StartEditor(unsigned long& window) {
        const fs::path log = directory / ("editor-" + std::to_string(started.size()) + ".log");
        const pid_t pid = StartOnDisplay(
            {"sh", "-c",
             "cd '" + (directory / "work").string() + "' && exec '" + TESSELCRAFT_BINARY + "'"},
            server.display, log.string(), stateHome.string());
        editors.push_back(pid);
        started.push_back({pid, log, ""});
        window = WindowOf(pid);
        EXPECT_NE(window, 0u) << "no window for the editor";
        if (!window)
            return pid;
        FocusWindow(server.display, window);
        return pid;
    }

    unsigned long WindowOf(pid_t pid) {
        const auto deadline = Clock::now() + 15s;
        while (Clock::now() < deadline) {
            const std::string found = RunTool({"xdotool", "search", "--onlyvisible", "--pid",
                                               std::to_string(pid), "--name", "^" + Title + "$"},
                                              server.display, 2000);
            if (!found.empty())
                return std::strtoul(found.c_str(), nullptr, 10);
            std::this_thread::sleep_for(30ms);
        }
        return 0;
    }

    // Only this window on the screen, and typed at: one window covering another leaves
    // nothing of it to capture.
    void ShowOnly(unsigned long window, unsigned long hidden) {
        RunTool({"xdotool", "windowunmap", "--sync", std::to_string(hidden)}, server.display, 5000);
        RunTool({"xdotool", "windowmap", "--sync", std::to_string(window)}, server.display, 5000);
        FocusWindow(server.display, window);
    }

    void Kill(pid_t pid) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        Ended(pid, status);
    }

    // The editor has been waited for.
    void Ended(pid_t pid, int waitStatus) {
        std::erase(editors, pid);
        for (Editor& editor : started)
            if (editor.pid == pid)
                editor.ended = DescribeExit(waitStatus);
    }

    // How each editor ended (the test's own kills are SIGKILL) and what it printed: all of
    // that for the last one, and for the others whatever is out of the ordinary.
    std::string EditorsReport() {
        std::string report;
        for (size_t i = 0; i < started.size(); ++i) {
            Editor& editor = started[i];
            int status = 0;
            if (editor.ended.empty() && waitpid(editor.pid, &status, WNOHANG) == editor.pid) {
                editor.ended = "had already " + DescribeExit(status) + " by itself";
                std::erase(editors, editor.pid);
            }
            const std::string printed = ReadFile(editor.log);
            const bool killed =
                editor.ended.find("(" + std::string(strsignal(SIGKILL)) + ")") != std::string::npos;
            if (i + 1 < started.size() && killed && printed.empty())
                continue;
            report += "editor " + std::to_string(i) + " (pid " + std::to_string(editor.pid) + ") " +
                      (editor.ended.empty() ? "is still running" : editor.ended) + "; " +
                      (printed.empty() ? "it printed nothing\n" : "it printed:\n" + printed);
            if (!printed.empty() && printed.back() != '\n')
                report += '\n';
        }
        return report;
    }

    // What tesselcraft-replay shows for the keys, and the recovery file it leaves ("" for
    // none), each run in a folder of its own.
    struct Replayed {
        std::string raw, recovery;
    };
    Replayed Replay(const std::string& keys) {
        const auto known = replays.find(keys);
        if (known != replays.end())
            return known->second;
        const fs::path run = directory / ("replay-" + std::to_string(replays.size()));
        fs::create_directories(run);
        std::ofstream(run / "keys.txt", std::ios::binary) << keys;
        int status = 0;
        RunTool({"sh", "-c",
                 "cd '" + run.string() +
                     "' && exec '" REPLAY_BINARY
                     "' --keys keys.txt --raw screen.raw --state state"},
                server.display, 20000, &status);
        EXPECT_EQ(status, 0);
        Replayed replayed{ReadFile(run / "screen.raw"), ""};
        const auto files = RecoveryFiles(run / "state");
        EXPECT_LE(files.size(), 1u);
        if (!files.empty())
            replayed.recovery = WithoutSequence(files.begin()->second);
        fs::remove_all(run);
        return replays[keys] = replayed;
    }

    // Captures until the window shows the screen, or a few seconds have passed.
    // `why` tells how the last capture went.
    bool WindowShows(unsigned long window, const Screen& expected, std::string& why) {
        const auto deadline = Clock::now() + 8s;
        while (Clock::now() < deadline) {
            Capture capture;
            if (CaptureWindow(server.display, window, capture, why)) {
                // The largest 4:3 area that fits, centred.
                int x0 = 0, y0 = 0, w = capture.width, h = capture.height;
                if (w * 3 > h * 4) {
                    x0 = (w - h * 4 / 3) / 2;
                    w = h * 4 / 3;
                } else {
                    y0 = (h - w * 3 / 4) / 2;
                    h = w * 3 / 4;
                }
                int mismatches = 0;
                for (int y = 0; y < Height; ++y)
                    for (int x = 0; x < Width; ++x)
                        mismatches +=
                            capture.At(x0 + int((2 * x + 1) * int64_t(w) / (2 * Width)),
                                       y0 + int((2 * y + 1) * int64_t(h) / (2 * Height))) !=
                            expected[size_t(y * Width + x)];
                if (mismatches == 0)
                    return true;
                why = std::to_string(mismatches) + " of 64000 pixels differ";
            }
            std::this_thread::sleep_for(60ms);
        }
        return false;
    }

    struct Editor {
        pid_t pid;
        fs::path log;
        std::string ended; // how, once it has been waited for
    };

    XServer server;
    std::vector<pid_t> editors; // those running
    std::vector<Editor> started;
    fs::path directory, stateHome, folder;
    std::map<std::string, Replayed> replays;
};

// A watch on a folder for the given kinds of inotify events, in place from its making.
int WatchFolder(const fs::path& watched, uint32_t events) {
    const int notify = inotify_init1(IN_CLOEXEC);
    fs::create_directories(watched);
    inotify_add_watch(notify, watched.c_str(), events);
    return notify;
}

// Waits for the first event of the watch on a name ending in `suffix`, or until the
// deadline; then kills.
void KillOnEvent(pid_t pid, int notify, const std::string& suffix, std::chrono::milliseconds within,
                 std::atomic<bool>& fired) {
    const auto deadline = Clock::now() + within;
    while (!fired && Clock::now() < deadline) {
        pollfd ready{notify, POLLIN, 0};
        if (poll(&ready, 1, 5) <= 0)
            continue;
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(notify, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::string name = event->len ? event->name : "";
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                kill(pid, SIGKILL);
                fired = true;
                break;
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    close(notify);
    if (!fired)
        kill(pid, SIGKILL);
}

// The key names of a piece of typing, each as it is written: "a<Right>" is "a", "<Right>".
std::vector<std::string> KeyNames(const std::string& piece) {
    std::vector<std::string> names;
    for (size_t at = 0; at < piece.size();) {
        const size_t end = piece[at] == '<' ? piece.find('>', at) + 1 : at + 1;
        names.push_back(piece.substr(at, end - at));
        at = end;
    }
    return names;
}

// Pieces of typing, each taken from the main loop back to it. No loads, no quitting.
const char* const units[] = {
    "<Up>",
    "<Down>",
    "<Left>",
    "<Right>",
    " ",
    " ",
    "e",
    "e",
    "c",
    "<Tab>",
    "d",
    "r",
    "w",
    "w",
    "m",
    "mm",
    "n",
    "i",
    "a<Right><Down><Down>b<Enter>",
    "a<Left><Up>bf<Enter>",
    "a<Right><Right><Esc>",
    "b++<Enter>",
    "b+f<Enter>",
    "sp<Enter>",
    "sq<Enter>",
};
constexpr int SaveUnits = 2;

TEST_F(RecoveryWindow, KilledAtRandomMomentsYesBringsBackTheLastMainLoopScreen) {
    std::mt19937 random(20261224);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The keys the editor running now has taken, piece by piece.
    std::vector<std::string> taken;
    const auto keysOf = [](const std::vector<std::string>& pieces, size_t count) {
        std::string keys;
        for (size_t i = 0; i < count; ++i)
            keys += pieces[i];
        return keys;
    };
    int kills = 0, insideWrite = 0, duringSave = 0, restored = 0, insideTool = 0;
    const auto started = Clock::now();
    while (kills < 50 || ((insideWrite < 3 || duringSave < 3) && kills < 120)) {
        SCOPED_TRACE("kill " + std::to_string(kills) + " after \"" + keysOf(taken, taken.size()) +
                     "\"");
        unsigned long window = 0;
        const pid_t editor = StartEditor(window);
        ASSERT_NE(window, 0u);
        const bool offered = !RecoveryFiles(folder).empty();
        if (offered) {
            TypeKeys(server.display, "y");
            ++restored;
        } else {
            taken.clear();
        }
        std::string why;
        ASSERT_TRUE(WindowShows(window, ScreenOfRaw(Replay(keysOf(taken, taken.size())).raw), why))
            << (offered ? "restored: " : "fresh start: ") << why;

        // Some more typing, and a kill at a moment of one of four kinds.
        const size_t before = taken.size();
        const int pieces = 1 + pick(4);
        const int kind = kills % 4;
        std::vector<std::string> typed = taken;
        for (int i = 0; i < pieces; ++i)
            typed.push_back(units[pick(int(std::size(units)) - (kind == 2 ? 0 : SaveUnits))]);
        if (kind == 1 || kind == 2) { // a change to the tile, which the recovery file takes
            typed.push_back("e");
            typed.push_back(pick(2) ? "m" : "n");
            typed.push_back(" ");
        }
        if (kind == 2) // and a save, killed once it writes
            typed.push_back(units[std::size(units) - 1 - size_t(pick(SaveUnits))]);
        std::string more;
        for (size_t i = before; i < typed.size(); ++i)
            more += typed[i];
        const size_t tmpBefore = RecoveryFiles(folder, ".tmp").size();
        std::atomic<bool> fired = false;
        std::thread killer;
        if (kind == 0) { // any moment while the keys come in
            const auto delay = std::chrono::milliseconds(pick(12 * int(more.size()) + 40));
            killer = std::thread([=, &fired] {
                std::this_thread::sleep_for(delay);
                kill(editor, SIGKILL);
                fired = true;
            });
        } else if (kind == 1) { // the recovery write itself
            killer = std::thread(KillOnEvent, editor, WatchFolder(folder, IN_CREATE), ".tmp",
                                 std::chrono::milliseconds(1500), std::ref(fired));
        } else if (kind == 2) { // a picture or palette save
            killer = std::thread(KillOnEvent, editor, WatchFolder(directory / "work", IN_MODIFY),
                                 "", std::chrono::milliseconds(1500), std::ref(fired));
        }
        TypeKeys(server.display, more);
        if (kind == 3) { // once it shows the keys' screen: then that screen is what comes back
            ASSERT_TRUE(
                WindowShows(window, ScreenOfRaw(Replay(keysOf(typed, typed.size())).raw), why))
                << why;
            std::this_thread::sleep_for(std::chrono::milliseconds(pick(30)));
        }
        if (killer.joinable())
            killer.join();
        Kill(editor);
        ++kills;
        insideWrite += RecoveryFiles(folder, ".tmp").size() > tmpBefore;
        duringSave += kind == 2 && fired;

        // The file left is whole, and is the one the editor wrote at one of its waits since
        // the keys it was known to have taken: at the main loop, or inside a shape tool, where
        // it holds what the main loop shows once Esc has left the tool. Each wait is named
        // by the pieces after which the main loop shows it.
        EXPECT_TRUE(RecoveryFiles(folder, ".bad").empty());
        const auto files = RecoveryFiles(folder);
        ASSERT_LE(files.size(), 1u);
        const std::string left = files.empty() ? "" : WithoutSequence(files.begin()->second);
        std::optional<std::vector<std::string>> match;
        bool matchInsideTool = false;
        const auto tryWait = [&](std::vector<std::string> pieces, bool insideATool) {
            if (Replay(keysOf(pieces, pieces.size())).recovery == left) {
                match = std::move(pieces);
                matchInsideTool = insideATool;
            }
        };
        for (size_t count = kind == 3 ? typed.size() : before; count <= typed.size(); ++count) {
            tryWait({typed.begin(), typed.begin() + std::ptrdiff_t(count)}, false);
            // Waits inside the next piece; a prompt's are all its first one's.
            if (count == typed.size() || typed[count][0] == 's')
                continue;
            const std::vector<std::string> names = KeyNames(typed[count]);
            const bool shape = typed[count][0] == 'a' || typed[count][0] == 'b';
            std::string partial;
            for (size_t k = 0; k + 1 < names.size(); ++k) {
                partial += names[k];
                std::vector<std::string> pieces(typed.begin(),
                                                typed.begin() + std::ptrdiff_t(count));
                pieces.push_back(partial + (shape ? "<Esc>" : ""));
                tryWait(pieces, shape);
            }
        }
        ASSERT_TRUE(match.has_value())
            << "the file left matches no wait after \"" << keysOf(typed, before) << "\" with \""
            << more << "\" typed";
        taken = *match;
        insideTool += matchInsideTool && !left.empty();
    }
    std::printf(
        "%d kills, %d inside the recovery write, %d during a save, %d with a file of a wait "
        "inside a shape tool, %d restored, %.1f s\n",
        kills, insideWrite, duringSave, insideTool, restored,
        std::chrono::duration<double>(Clock::now() - started).count());
    EXPECT_GE(insideWrite, 3);
    EXPECT_GE(duringSave, 3);
    EXPECT_GE(restored, 10);
}

// "a", then "c" and "i": the palette inverted while the line tool waits. Killed there, the
// editor has kept it, and "y" brings it back at the main loop, as Esc would have left it.
TEST_F(RecoveryWindow, AChangeMadeInsideTheLineToolOutlivesAKill) {
    unsigned long window = 0;
    const pid_t editor = StartEditor(window);
    ASSERT_NE(window, 0u);
    TypeKeys(server.display, "aci");
    std::string why;
    ASSERT_TRUE(WindowShows(window, ScreenOfRaw(Replay("aci").raw), why)) << why;
    Kill(editor);
    const auto files = RecoveryFiles(folder);
    ASSERT_EQ(files.size(), 1u) << "kept while the tool waits";
    EXPECT_EQ(WithoutSequence(files.begin()->second), Replay("aci<Esc>").recovery);

    const pid_t restored = StartEditor(window);
    ASSERT_NE(window, 0u);
    TypeKeys(server.display, "y");
    ASSERT_TRUE(WindowShows(window, ScreenOfRaw(Replay("aci<Esc>").raw), why)) << why;
    Kill(restored);
}

// With HOME unset or relative and no XDG_STATE_HOME, the window keeps nothing: it says so,
// and why, once, at the first work there is to keep, on the MessageRow and so in words.
TEST_F(RecoveryWindow, WithoutAHomeFolderItSaysOnceThatNoWorkIsKept) {
    struct Case {
        const char* home; // how HOME is set, for sh
        const char* note;
    };
    const Case cases[] = {
        {"unset HOME", "Work not kept: HOME not set"},
        {"export HOME=relative/home", "Work not kept: HOME relative"},
    };
    for (const char* other : {"config", "cache", "data", "runtime"})
        fs::create_directories(directory / other);
    fs::permissions(directory / "runtime", fs::perms::owner_all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        const std::string d = directory.string();
        const fs::path spoken = directory / "spoken.txt";
        const pid_t editor = StartOnDisplay(
            {"sh", "-c",
             "cd '" + d + "/work' && unset XDG_STATE_HOME && " + c.home + " && XDG_CONFIG_HOME='" +
                 d + "/config' XDG_CACHE_HOME='" + d + "/cache' XDG_DATA_HOME='" + d +
                 "/data' XDG_RUNTIME_DIR='" + d + "/runtime' exec '" + TESSELCRAFT_BINARY +
                 "' --speak 2> '" + d + "/errors.log'"},
            server.display, spoken.string(), stateHome.string());
        editors.push_back(editor);
        started.push_back({editor, directory / "errors.log", ""});
        const unsigned long window = WindowOf(editor);
        ASSERT_NE(window, 0u);
        FocusWindow(server.display, window);
        const auto hear = [&](const std::string& line) {
            const auto deadline = Clock::now() + 10s;
            while (ReadFile(spoken).find(line + "\n") == std::string::npos &&
                   Clock::now() < deadline)
                std::this_thread::sleep_for(20ms);
            return ReadFile(spoken).find(line + "\n") != std::string::npos;
        };
        TypeKeys(server.display, "e<Right>");
        ASSERT_TRUE(hear("Cursor 1, 0: colour 0, red 0, green 0, blue 0")) << ReadFile(spoken);
        EXPECT_EQ(ReadFile(spoken).find("Work not kept"), std::string::npos) << "nothing to keep";
        TypeKeys(server.display, "m<Space>");
        EXPECT_TRUE(hear(c.note)) << ReadFile(spoken);
        TypeKeys(server.display, "<Right><Space><Down>");
        ASSERT_TRUE(hear("Cursor 2, 1: colour 0, red 0, green 0, blue 0")) << ReadFile(spoken);
        const std::string said = ReadFile(spoken);
        EXPECT_EQ(said.find("Work not kept"), said.rfind("Work not kept")) << "said once";
        Kill(editor);
        EXPECT_TRUE(RecoveryFiles(folder).empty());
    }
}

TEST_F(RecoveryWindow, TwoEditorsAtOnceKeepTheirOwnFilesAndTheNewerIsOfferedFirst) {
    const std::string firstKeys = "emmm<Space><Right><Space>",
                      secondKeys = "<Tab>ie<Down>mm<Space>";
    std::string why;
    unsigned long firstWindow = 0, secondWindow = 0;
    const pid_t first = StartEditor(firstWindow);
    ASSERT_NE(firstWindow, 0u);
    TypeKeys(server.display, firstKeys);
    ASSERT_TRUE(WindowShows(firstWindow, ScreenOfRaw(Replay(firstKeys).raw), why)) << why;
    ASSERT_EQ(RecoveryFiles(folder).size(), 1u);

    // The first editor's file is its own: the second starts plain.
    RunTool({"xdotool", "windowunmap", "--sync", std::to_string(firstWindow)}, server.display,
            5000);
    const pid_t second = StartEditor(secondWindow);
    ASSERT_NE(secondWindow, 0u);
    ASSERT_TRUE(WindowShows(secondWindow, ScreenOfRaw(Replay("").raw), why)) << why;
    TypeKeys(server.display, secondKeys);
    ASSERT_TRUE(WindowShows(secondWindow, ScreenOfRaw(Replay(secondKeys).raw), why)) << why;
    ASSERT_EQ(RecoveryFiles(folder).size(), 2u);
    // The first goes on writing its own file.
    ShowOnly(firstWindow, secondWindow);
    TypeKeys(server.display, "<Down><Space>");
    ASSERT_TRUE(WindowShows(firstWindow, ScreenOfRaw(Replay(firstKeys + "<Down><Space>").raw), why))
        << why;
    // ...and the second writes last.
    ShowOnly(secondWindow, firstWindow);
    TypeKeys(server.display, "<Left><Space>");
    ASSERT_TRUE(
        WindowShows(secondWindow, ScreenOfRaw(Replay(secondKeys + "<Left><Space>").raw), why))
        << why;
    const auto files = RecoveryFiles(folder);
    ASSERT_EQ(files.size(), 2u);
    Kill(first);
    Kill(second);
    EXPECT_EQ(RecoveryFiles(folder), files);

    unsigned long window = 0;
    const pid_t third = StartEditor(window);
    ASSERT_NE(window, 0u);
    TypeKeys(server.display, "y");
    ASSERT_TRUE(WindowShows(window, ScreenOfRaw(Replay(secondKeys + "<Left><Space>").raw), why))
        << "the newer first: " << why;
    EXPECT_EQ(RecoveryFiles(folder).size(), 2u) << "the other kept for a later start";
    TypeKeys(server.display, "xy");
    int thirdStatus = 0;
    EXPECT_EQ(WaitForExit(third, 10000, &thirdStatus), 0);
    Ended(third, thirdStatus);
    EXPECT_EQ(RecoveryFiles(folder).size(), 1u);

    const pid_t fourth = StartEditor(window);
    ASSERT_NE(window, 0u);
    TypeKeys(server.display, "y");
    ASSERT_TRUE(WindowShows(window, ScreenOfRaw(Replay(firstKeys + "<Down><Space>").raw), why))
        << "then the other: " << why;
    Kill(fourth);
}

} // namespace
