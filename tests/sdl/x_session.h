#pragma once
// A real X server of the test's own (Xvfb), programs run on it, synthetic typing with
// xdotool and window captures with xwd.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Which of the tools the end-to-end test needs are missing; empty when all are there.
std::string MissingXTools();

// A fresh, empty folder for the running test under the temporary folder, named by the
// prefix, this process and the test, so that tests run side by side keep apart.
std::filesystem::path MakeTestFolder(const std::string& prefix);

struct XServer {
    pid_t pid = -1;
    std::string display; // ":N", the first display number that was free
};
bool StartXServer(XServer& server, int width, int height, std::string& why);
void StopXServer(XServer& server);

// Starts a program with DISPLAY set, its output going to `logPath`, and XDG_STATE_HOME
// set to `stateHome`: the test's own folder, so that the editor's recovery files never
// touch the user's home or another test's.
pid_t StartOnDisplay(const std::vector<std::string>& argv, const std::string& display,
                     const std::string& logPath, const std::string& stateHome);
// Waits up to `timeoutMs` for the process to end; its exit status, or -1 if it did not.
// `waitStatus`, when given, gets what waitpid reported.
int WaitForExit(pid_t pid, int timeoutMs, int* waitStatus = nullptr);
void StopProcess(pid_t pid);

// Runs a tool to its end (killed after `timeoutMs`) and returns what it printed; what it
// printed to standard error goes to `errors` when given.
std::string RunTool(const std::vector<std::string>& argv, const std::string& display, int timeoutMs,
                    int* status = nullptr, std::string* errors = nullptr);

// How a process that waitpid reported ended, in words.
std::string DescribeExit(int waitStatus);

// The id of the visible window with exactly this title, or 0 once `timeoutMs` have passed.
unsigned long WaitForWindow(const std::string& display, const std::string& title, int timeoutMs);
void FocusWindow(const std::string& display, unsigned long window);

// Types the keys of a key script (<Up>, <Enter>, <C-c>, ...) into the focused window.
void TypeKeys(const std::string& display, const std::string& script);
// Presses keys given by their X names, such as "alt+t".
void PressXKeys(const std::string& display, const std::vector<std::string>& keys);

// What the window manager's close button sends: WM_DELETE_WINDOW.
bool SendCloseRequest(const std::string& display, unsigned long window);

// What became of the top-level windows: the ids in the order the server told of them.
struct TopLevelEvents {
    std::vector<unsigned long> mapped, unmapped, destroyed;
};
// Watches the top-level windows from its making on, through a connection of its own.
class TopLevelWatch {
  public:
    explicit TopLevelWatch(const std::string& display);
    ~TopLevelWatch();
    TopLevelWatch(const TopLevelWatch&) = delete;
    TopLevelWatch& operator=(const TopLevelWatch&) = delete;
    bool Watching() const { return connection != nullptr; }
    // Everything the server has done until now, and not yet taken.
    TopLevelEvents Take();

  private:
    void* connection; // the Display, kept out of this header with Xlib's macros
};

struct Capture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB, row by row
    uint32_t At(int x, int y) const { return rgb[size_t(y) * width + x]; }
};
bool CaptureWindow(const std::string& display, unsigned long window, Capture& capture,
                   std::string& why);

// Processor time the process and all its threads have used so far, in nanoseconds, and as
// the kernel's clock ticks of utime + stime.
int64_t ProcessorNanoseconds(pid_t pid);
int64_t ProcessorTicks(pid_t pid);
