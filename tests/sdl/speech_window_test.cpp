// tesselcraft --speak in a real X server: keys typed one at a time, each followed on
// standard output by the line of what it showed, as a terminal screen reader reads it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the editor in a private X server and folder, with its standard output kept in spoken.txt.
// TypeAndHear sends keys, adds the lines they should produce to the running transcript in
// `expected`, and compares the whole file with it. Each call therefore builds on the ones before
// it, and a stray or repeated line fails the test even if it came from an earlier key.
class SpokenWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = MissingXTools();
        if (!missing.empty())
            GTEST_SKIP() << "SKIPPED the spoken window test: " << missing
                         << " not installed (scripts/install-deps installs them)";
        directory = MakeTestFolder("tesselcraft-spoken");
        // These must exist before the command below runs: if its cd into "work" fails, the &&
        // keeps the editor from starting.
        for (const char* folder : {"home", "config", "cache", "data", "runtime", "tmp", "work"})
            fs::create_directories(directory / folder);
        chmod((directory / "runtime").c_str(), 0700);
        std::string why;
        ASSERT_TRUE(StartXServer(server, 1024, 768, why)) << why;
        // Everything the editor and the libraries under it might write stays in the folder.
        const std::string d = directory.string();
        // With exec the editor takes over the shell's process, so the pid kept in `editor` is the
        // editor's own for stopping it and reading its exit status. Standard error goes to its own
        // file so that library messages can't mix with the spoken lines.
        const std::string command = "cd '" + d + "/work' && HOME='" + d +
                                    "/home' XDG_CONFIG_HOME='" + d + "/config' XDG_CACHE_HOME='" +
                                    d + "/cache' XDG_DATA_HOME='" + d + "/data' XDG_RUNTIME_DIR='" +
                                    d + "/runtime' TMPDIR='" + d + "/tmp' exec '" +
                                    TESSELCRAFT_BINARY + "' --speak 2> '" + d + "/errors.log'";
        editor =
            StartOnDisplay({"sh", "-c", command}, server.display,
                           (directory / "spoken.txt").string(), (directory / "state").string());
        window = WaitForWindow(server.display, "20x20 Tesselcraft", 15000);
        ASSERT_NE(window, 0u) << "no window appeared";
        FocusWindow(server.display, window);
    }

    // Runs even when SetUp skipped or failed partway, so the folder may still be unnamed here.
    void TearDown() override {
        StopProcess(editor);
        StopXServer(server);
        if (!directory.empty()) {
            std::error_code ignored;
            fs::remove_all(directory, ignored);
        }
    }

    std::string Spoken() {
        std::ifstream in(directory / "spoken.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Types the keys and waits until the editor has said what they showed.
    void TypeAndHear(const std::string& keys, const std::string& lines) {
        if (!keys.empty())
            TypeKeys(server.display, keys);
        expected += lines;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Waits on length alone: wrong text that is long enough ends the wait at once and fails
        // below, while missing text takes the full ten seconds.
        while (Spoken().size() < expected.size() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(Spoken(), expected) << "after the keys \"" << keys << "\"";
    }

    XServer server;
    pid_t editor = -1;
    unsigned long window = 0;
    fs::path directory;
    std::string expected;
};

} // namespace

TEST_F(SpokenWindow, EachKeyIsFollowedByOneLineForWhatItShowed) {
    TypeAndHear("", "20x20 Tesselcraft\n"
                    "Palette mode\n"
                    "Tool: Draw\n"
                    "Cursor 0, 0: colour 0, red 0, green 0, blue 0\n"
                    "Palette cursor 0, 0: colour 0, red 0, green 0, blue 0\n"
                    "Current colour 0, red 0, green 0, blue 0\n");
    TypeAndHear("e", "Edit mode\n");
    TypeAndHear("<Right>", "Cursor 1, 0: colour 0, red 0, green 0, blue 0\n");
    // Nothing is expected, so the wait ends at once; a line that came late would fail the next
    // comparison.
    TypeAndHear("q", "");
    TypeAndHear("x", "Quit - Are you sure? [y/n]\n");
    TypeAndHear("n", "Question closed\n");
    TypeAndHear("s", "Picture Name:\n");
    TypeAndHear("a", "a\n");
    // Only the typed letter goes and the prompt stays open, so Enter then meets an empty name.
    TypeAndHear("<Esc>", "Deleted a\n");
    TypeAndHear("<Enter>", "Prompt closed\n");
    TypeAndHear("a", "Line tool: Box off, Fill off\n");
    TypeAndHear("b", "Box on\n");
    TypeAndHear("<Esc>", "Line tool ended\n");
    TypeAndHear("x", "Quit - Are you sure? [y/n]\n");
    TypeKeys(server.display, "y");
    // Once the editor has exited the transcript is final, so it can be compared without waiting.
    EXPECT_EQ(WaitForExit(editor, 10000), 0);
    EXPECT_EQ(Spoken(), expected);
}
