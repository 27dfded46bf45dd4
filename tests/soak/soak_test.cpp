// A million seeded random keys through the replay tool, in a scratch directory: the run
// must end as a run ends, hold its memory to what a short run needs, and leave no
// descriptor open that a short run does not.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned Seed = 20261222;

// Every key a person can type but "/", which would let a typed name leave the scratch
// directory, and Ctrl+C, which ends the program at a name prompt. "x" opens the quit
// prompt, so it is always followed by "n" to go on.
std::vector<std::string> Alphabet() {
    std::vector<std::string> keys;
    for (char c = ' '; c <= '~'; ++c) {
        if (c == '/')
            continue;
        keys.push_back(c == '<'               ? "<lt>"
                       : c == 'x' || c == 'X' ? std::string(1, c) + "n"
                                              : std::string(1, c));
    }
    for (const char* name :
         {"Up",    "Down", "Left", "Right",     "Home",   "End",     "PgUp",  "PgDn", "Ins", "Del",
          "Enter", "Esc",  "Tab",  "Backspace", "C-Left", "C-Right", "C-End", "F1",   "F2",  "F3",
          "F4",    "F5",   "F6",   "F7",        "F8",     "F9",      "F10",   "F11",  "F12"})
        keys.push_back(std::string("<") + name + ">");
    return keys;
}

// The first `count` keys of the seeded sequence, as a key script of 64 keys a line.
void WriteScript(const fs::path& path, long count) {
    const std::vector<std::string> alphabet = Alphabet();
    std::mt19937 random(Seed);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::ofstream out(path, std::ios::binary);
    for (long i = 1; i <= count; ++i) {
        out << alphabet[pick(random)];
        if (i % 64 == 0)
            out << '\n';
    }
}

struct RunResult {
    int status = -1;
    std::string output;
    long peakKilobytes = 0;
    double seconds = 0;
};

RunResult Replay(const fs::path& directory, const fs::path& script) {
    RunResult result;
    const fs::path outputPath = directory / "replay-output.txt";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0 || !std::freopen(outputPath.c_str(), "w", stdout))
            _exit(127);
        execl(REPLAY_BINARY, REPLAY_BINARY, "--keys", script.c_str(), "--descriptors", nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return result;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKilobytes = usage.ru_maxrss;
    std::ifstream in(outputPath);
    result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

std::string Outcome(const std::string& output) {
    return output.substr(0, output.find('\n'));
}
std::string Descriptors(const std::string& output) {
    const size_t at = output.find("descriptors ");
    return at == std::string::npos ? "" : output.substr(at);
}

class Soak : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "tesselcraft-soak-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Each run in a directory of its own, so the files one saves are not there for the next.
    RunResult Run(long keys) {
        const fs::path runDir = dir / std::to_string(keys);
        fs::create_directories(runDir);
        const fs::path script = dir / ("keys-" + std::to_string(keys) + ".txt");
        WriteScript(script, keys);
        return Replay(runDir, script);
    }

    fs::path dir;
};

TEST_F(Soak, AMillionRandomKeys) {
    const RunResult shortRun = Run(1000);
    ASSERT_EQ(shortRun.status, 0) << shortRun.output;
    const RunResult longRun = Run(1000000);
    ASSERT_EQ(longRun.status, 0) << longRun.output;

    for (const RunResult* run : {&shortRun, &longRun}) {
        const std::string outcome = Outcome(run->output);
        EXPECT_TRUE(outcome == "idle" || outcome == "ended") << run->output;
    }
    EXPECT_LE(longRun.peakKilobytes, 2 * shortRun.peakKilobytes);
    ASSERT_NE(Descriptors(shortRun.output), "");
    EXPECT_EQ(Descriptors(longRun.output), Descriptors(shortRun.output));

    std::printf("soak: 1000000 keys, %s, %.1f s, peak %ld KiB (1000 keys: %.2f s, peak %ld "
                "KiB), %ld files left by the run\n",
                Outcome(longRun.output).c_str(), longRun.seconds, longRun.peakKilobytes,
                shortRun.seconds, shortRun.peakKilobytes,
                long(std::distance(fs::directory_iterator(dir / "1000000"), {})) - 1);
}

} // namespace
