// The command lines of the editor and the replay tool, run as the user would, with no
// display at all: answers on standard output, usage errors on standard error, and the
// editor refusing at once to run where no window can be shown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1; // the exit status; -1 when it had to be killed
    std::string out, err;
};

class CommandLine : public InScratchFolder {
  protected:
    CommandLine() : InScratchFolder("tesselcraft-command-line") {}

    // Runs the program with no display in its environment (or the one given) and input from
    // /dev/null. A run still going after ten seconds is killed: the editor must never run
    // on unseen.
    Outcome Run(const std::vector<std::string>& argv, const char* display = nullptr) {
        const fs::path out = dir / "out.txt", err = dir / "err.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            if (display)
                setenv("DISPLAY", display, 1);
            if (!freopen("/dev/null", "r", stdin) || !freopen(out.c_str(), "w", stdout) ||
                !freopen(err.c_str(), "w", stderr))
                _exit(126);
            std::vector<char*> args;
            for (const std::string& arg : argv)
                args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        Outcome outcome;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        outcome.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = Read("out.txt");
        outcome.err = Read("err.txt");
        return outcome;
    }
};

struct Program {
    const char* binary;
    const char* name;
};
const Program programs[] = {{TESSELCRAFT_BINARY, "tesselcraft"},
                            {REPLAY_BINARY, "tesselcraft-replay"}};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(CommandLine, HelpTellsTheOptionsAndEveryKeyOnStandardOutput) {
    for (const Program& program : programs) {
        for (const char* option : {"--help", "-h"}) {
            const Outcome run = Run({program.binary, option});
            EXPECT_EQ(run.status, 0) << program.name << " " << option;
            EXPECT_EQ(run.err, "") << program.name << " " << option;
            EXPECT_EQ(run.out.rfind(std::string("usage: ") + program.name + " ", 0), 0u) << run.out;
            for (const char* mention : {"--help",
                                        "--version",
                                        "--speak",
                                        "Tab",
                                        "Dropper, Replace, Draw",
                                        "Ctrl+Z",
                                        "Ctrl+Y",
                                        "Ctrl+arrows",
                                        "Ctrl+Home",
                                        "Ins, Del",
                                        "Home, End",
                                        "PgUp, PgDn",
                                        "F5",
                                        "F6",
                                        "Enter applies, Esc cancels",
                                        "tesselcraft-replay",
                                        "T ",
                                        "K ",
                                        "F ",
                                        "half-drop, mirror",
                                        "eight-way",
                                        "fill"})
                EXPECT_TRUE(Has(run.out, mention)) << program.name << " lacks " << mention;
        }
    }
    const std::string window = Run({TESSELCRAFT_BINARY, "--help"}).out;
    for (const char* mention : {"Alt+Enter", "Alt+T", "grid, brick, half-drop", "mirror",
                                "Ctrl+Shift+Z", "~/.local/state/tesselcraft/"})
        EXPECT_TRUE(Has(window, mention)) << "tesselcraft --help lacks " << mention;
    const std::string replay = Run({REPLAY_BINARY, "--help"}).out;
    for (const char* mention : {"--keys FILE", "--screen OUT.png", "--raw OUT", "--descriptors",
                                "--describe", "<Name>", "C-Up", "C-a to C-z"})
        EXPECT_TRUE(Has(replay, mention)) << "tesselcraft-replay --help lacks " << mention;
}

TEST_F(CommandLine, VersionIsTheProjectsOne) {
    for (const Program& program : programs) {
        const Outcome run = Run({program.binary, "--version"});
        EXPECT_EQ(run.status, 0) << program.name;
        EXPECT_EQ(run.out, std::string(program.name) + " " + TESSELCRAFT_VERSION + "\n");
        EXPECT_EQ(run.err, "") << program.name;
    }
}

TEST_F(CommandLine, AnUnknownOptionIsAUsageErrorOnStandardError) {
    for (const Program& program : programs) {
        for (const char* option : {"--frobnicate", "-x", "file.tile", "--version=2"}) {
            const Outcome run = Run({program.binary, option});
            EXPECT_EQ(run.status, 2) << program.name << " " << option;
            EXPECT_EQ(run.out, "") << program.name << " " << option;
            EXPECT_TRUE(Has(run.err, option)) << run.err;
            EXPECT_TRUE(Has(run.err, std::string("usage: ") + program.name + " ")) << run.err;
        }
    }
    // An option that takes a value and has none is no good either.
    EXPECT_EQ(Run({REPLAY_BINARY, "--keys"}).status, 2);
}

TEST_F(CommandLine, WithoutADisplayTheEditorSaysSoInOneLineAndEnds) {
    const Outcome run = Run({TESSELCRAFT_BINARY});
    ASSERT_NE(run.status, -1) << "the editor ran on without a display";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (const char* mention :
         {"DISPLAY is unset", "WAYLAND_DISPLAY is unset", "tesselcraft-replay"})
        EXPECT_TRUE(Has(run.err, mention)) << run.err;
}

TEST_F(CommandLine, ADisplayThatDoesNotAnswerIsNamed) {
    // No X server listens on a display number this high.
    const Outcome run = Run({TESSELCRAFT_BINARY}, ":8765");
    ASSERT_NE(run.status, -1) << "the editor ran on without a display";
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, "DISPLAY=:8765 did not open")) << run.err;
    EXPECT_TRUE(Has(run.err, "tesselcraft-replay")) << run.err;
}
