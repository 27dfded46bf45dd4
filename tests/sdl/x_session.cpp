/*
 * Drives a program on a private X display and observes the result: children are forked and reaped
 * here, keys and window searches go through xdotool, pictures come from xwd, and close requests
 * and top-level events go straight through Xlib. StartXServer comes first, because the display
 * string it stores is what the later calls need. A program is then started on that display, and
 * its window is found by title and focused before typing, since the keys name no window and land
 * wherever the focus is. RunTool is the shared path for the command-line tools, and ExecWithOutput
 * is where the forked children end up. A started program stays a child of the test until
 * WaitForExit or StopProcess reaps it.
 */
#include "x_session.h"

// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/keyboard.h"
#include "platform/script/key_script.h"

// Must be called while a test is running, because current_test_info() is null outside one. A
// parameterised test's name holds a slash, which gives nested folders; create_directories makes
// the levels in between.
std::filesystem::path MakeTestFolder(const std::string& prefix) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (prefix + "-" + std::to_string(getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier run could have the same name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

namespace {

using Clock = std::chrono::steady_clock;

// Walks PATH as execvp would, with a default list when the variable is unset. Empty entries are
// skipped.
bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':'))
        if (!directory.empty() && access((directory + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The pointers borrow the strings' own storage, so argv must outlive the result and stay
// unchanged. The null at the end is how execvp finds the end of the list.
std::vector<char*> ArgumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In a child: output to the file (or nowhere) unless given descriptors, then the program.
[[noreturn]] void ExecWithOutput(const std::vector<std::string>& argv, const std::string& logPath,
                                 int stdoutFd, int stderrFd = -1) {
    // Close-on-exec drops these two descriptors when the program starts, while the copies dup2
    // makes on 0, 1 and 2 do not inherit the flag and stay open.
    const int log = open(logPath.empty() ? "/dev/null" : logPath.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dup2(devNull, 0);
    // When both streams fall back to the log they share one open file and thus one write position,
    // so neither overwrites the other's text.
    dup2(stdoutFd >= 0 ? stdoutFd : log, 1);
    dup2(stderrFd >= 0 ? stderrFd : log, 2);
    std::vector<char*> pointers = ArgumentPointers(argv);
    execvp(pointers[0], pointers.data());
    // Reached only if execvp fails; 127 is the shell's status for a command not found. _exit skips
    // the exit handlers and stdio buffers copied from the test process, which would otherwise run
    // or be flushed twice.
    _exit(127);
}

// Turns one key of a parsed script into the name xdotool expects. Extended keys are two bytes, a
// zero and then a scan code; the other keys are compared as whole strings.
std::string XKeyName(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
        switch (uint8_t(key[1])) {
        case ScanUp:
            return "Up";
        case ScanDown:
            return "Down";
        case ScanLeft:
            return "Left";
        case ScanRight:
            return "Right";
        case ScanHome:
            return "Home";
        case ScanEnd:
            return "End";
        case ScanPgUp:
            return "Prior";
        case ScanPgDn:
            return "Next";
        case ScanIns:
            return "Insert";
        case ScanDel:
            return "Delete";
        case ScanCtrlLeft:
            return "ctrl+Left";
        case ScanCtrlRight:
            return "ctrl+Right";
        case ScanCtrlEnd:
            return "ctrl+End";
        case ScanF11:
            return "F11";
        case ScanF12:
            return "F12";
        default:
            // The remaining scan codes are taken as a consecutive run from F1: ScanF1 + 4 gives
            // "F5". A new extended key outside that run needs a case of its own above, or it would
            // be named as a function key.
            return "F" + std::to_string(uint8_t(key[1]) - ScanF1 + 1);
        }
    }
    if (key == KeyEnter)
        return "Return";
    if (key == KeyEsc)
        return "Escape";
    if (key == KeyTab)
        return "Tab";
    if (key == KeyBackspace)
        return "BackSpace";
    if (key == KeyCtrlC)
        return "ctrl+c";
    const char c = key[0];
    // xdotool wants keysym names here, and a bare plus sign is its separator between modifier and
    // key, as in "ctrl+c".
    const char* const punctuation[][2] = {
        {" ", "space"}, {"+", "plus"},    {"-", "minus"},     {",", "comma"}, {".", "period"},
        {"<", "less"},  {">", "greater"}, {"\"", "quotedbl"}, {"/", "slash"}, {"_", "underscore"},
    };
    for (const auto& name : punctuation)
        if (key == name[0])
            return name[1];
    // Letters and digits are their own keysym names.
    return std::string(1, c);
}

} // namespace

std::string MissingXTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool))
            missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

// On success server holds the process and a display such as ":99". On failure why is set and no
// server is left running. A failed fork ends up there too: with no writer the pipe reports its end
// at once, and StopXServer ignores the pid of -1.
bool StartXServer(XServer& server, int width, int height, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The server picks the first free display number and writes it to this descriptor.
        ExecWithOutput({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                        "-nolisten", "tcp", "-noreset"},
                       "", -1);
    }
    // The parent must give up its copy of the write end, or the read below would never see the end
    // of the pipe if Xvfb died early.
    close(fds[1]);
    server.pid = pid;
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
        pollfd ready{fds[0], POLLIN, 0};
        // The short poll lets the loop look at the deadline again even while the server stays
        // silent.
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char c;
        // The end of the pipe before a newline means that the server has gone.
        if (read(fds[0], &c, 1) != 1)
            break;
        if (c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        why = "Xvfb did not start";
        StopXServer(server);
        return false;
    }
    server.display = ":" + number;
    return true;
}

void StopXServer(XServer& server) {
    // A pid of -1 must never reach kill, where it stands for every process the user may signal.
    // Resetting it afterwards makes a second stop harmless.
    if (server.pid > 0)
        StopProcess(server.pid);
    server.pid = -1;
}

pid_t StartOnDisplay(const std::vector<std::string>& argv, const std::string& display,
                     const std::string& logPath, const std::string& stateHome) {
    // The environment is changed after the fork, so the test process keeps its own DISPLAY and
    // state folder.
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        // A sanitized build checks for leaks at exit, and the desktop's libraries (D-Bus, the
        // GL driver) leave some of their own; the editor's are checked by the main suite.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // The option goes last because a later setting overrides an earlier one:
        // "abort_on_error=1" becomes "abort_on_error=1:detect_leaks=0".
        const std::string options =
            std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        ExecWithOutput(argv, logPath, -1);
    }
    return pid;
}

// Polls without blocking, so even a timeout of 0 checks once. A death by signal is reported as 128
// plus its number, so SIGKILL (9) gives 137. Any result but -1 means the child has been reaped and
// its pid must not be used again.
int WaitForExit(pid_t pid, int timeoutMs, int* waitStatus) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid && waitStatus)
            *waitStatus = status;
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // waitpid fails when the pid is no child of this process or was reaped before; waiting
        // longer would not help.
        if (done < 0 || Clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void StopProcess(pid_t pid) {
    // A nonzero answer means that the child had already ended, and is now reaped, or is not ours.
    // Past this line the pid belongs to a live child, so the signals cannot hit a stranger.
    if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0)
        return;
    kill(pid, SIGTERM);
    if (WaitForExit(pid, 3000) == -1) {
        // SIGKILL cannot be caught, so after three seconds of grace the blocking wait is for a
        // process that is bound to end.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::string RunTool(const std::vector<std::string>& argv, const std::string& display, int timeoutMs,
                    int* status, std::string* errors) {
    // Descriptors of -1 mean that standard error is not wanted: ExecWithOutput then sends it to
    // /dev/null, and poll ignores the entry.
    int out[2], err[2] = {-1, -1};
    if (pipe(out) != 0)
        return {};
    if (errors && pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        if (err[0] >= 0)
            close(err[0]);
        setenv("DISPLAY", display.c_str(), 1);
        ExecWithOutput(argv, "", out[1], err[1]);
    }
    // With the write ends closed here, the reads below see the end once the tool, and anything
    // that inherited its output, has closed them.
    close(out[1]);
    if (err[1] >= 0)
        close(err[1]);
    std::string output, errorOutput;
    // Both pipes are read as they fill, so that neither blocks the tool.
    pollfd pipes[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline && (pipes[0].fd >= 0 || pipes[1].fd >= 0)) {
        if (poll(pipes, 2, 50) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].fd < 0 || pipes[i].revents == 0)
                continue;
            char buffer[4096];
            // A hang-up also sets revents, so what is left in the pipe is read first, and the read
            // of 0 bytes then retires the entry.
            const ssize_t n = read(pipes[i].fd, buffer, sizeof buffer);
            if (n > 0)
                (i == 0 ? output : errorOutput).append(buffer, size_t(n));
            else
                pipes[i].fd = -1; // poll passes over negative descriptors
        }
    }
    close(out[0]);
    if (err[0] >= 0)
        close(err[0]);
    if (errors)
        *errors = errorOutput;
    // The tool gets what is left of the same deadline, not a fresh timeout. The clamp keeps an
    // overrun from going negative.
    int exitStatus =
        WaitForExit(pid, std::max(0, int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             deadline - Clock::now())
                                             .count())));
    // On a timeout the tool is killed and reaped, the status stays -1, and the output gathered so
    // far is still returned.
    if (exitStatus == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (status)
        *status = exitStatus;
    return output;
}

// The title is placed in a regular expression between ^ and $, so characters such as parentheses
// act as pattern syntax.
unsigned long WaitForWindow(const std::string& display, const std::string& title, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        const std::string found = RunTool(
            {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, display, 2000);
        // xdotool prints one id per line, and strtoul stops at the newline, so the first of
        // several matches is taken.
        if (!found.empty())
            return std::strtoul(found.c_str(), nullptr, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// With --sync xdotool waits for the focus to arrive, so keys sent after this call reach the
// window.
void FocusWindow(const std::string& display, unsigned long window) {
    RunTool({"xdotool", "windowfocus", "--sync", std::to_string(window)}, display, 5000);
}

void TypeKeys(const std::string& display, const std::string& script) {
    const KeyScript keys = ParseKeyScript(script);
    std::vector<std::string> names;
    for (const std::string& key : keys.keys)
        names.push_back(XKeyName(key));
    PressXKeys(display, names);
}

// One xdotool run sends the whole list in order with a delay of 8 ms. The run is cut off after 20
// seconds, which bounds how long a list can be.
void PressXKeys(const std::string& display, const std::vector<std::string>& keys) {
    if (keys.empty())
        return;
    std::vector<std::string> argv{"xdotool", "key", "--delay", "8"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    RunTool(argv, display, 20000);
}

// Takes the raw status from waitpid, not the number WaitForExit returns: a raw 9 reads "ended by
// signal 9", while the returned 137 would be misread.
std::string DescribeExit(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return "exited with status " + std::to_string(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus))
        return "ended by signal " + std::to_string(WTERMSIG(waitStatus)) + " (" +
               strsignal(WTERMSIG(waitStatus)) + ")";
    return "ended with wait status " + std::to_string(waitStatus);
}

bool SendCloseRequest(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib read the data as longs, which is why the atom is stored in data.l.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask without propagation delivers the event to the client that created the
    // window. The result tells only that the event could be encoded, not that the program acted on
    // it.
    const Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
    XSync(connection, False);
    XCloseDisplay(connection);
    return sent != 0;
}

TopLevelWatch::TopLevelWatch(const std::string& display)
    : connection(XOpenDisplay(display.c_str())) {
    if (!connection)
        return;
    Display* x = static_cast<Display*>(connection);
    // Substructure events on the root window report its direct children, which are the top-level
    // windows.
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    // Waits until the server has handled the selection, so a window mapped after the constructor
    // returns is not missed.
    XSync(x, False);
}

TopLevelWatch::~TopLevelWatch() {
    if (connection)
        XCloseDisplay(static_cast<Display*>(connection));
}

TopLevelEvents TopLevelWatch::Take() {
    TopLevelEvents events;
    if (!connection)
        return events;
    Display* x = static_cast<Display*>(connection);
    // The round trip brings in every event the server sent before it answered.
    XSync(x, False);
    // XPending guards XNextEvent, which would block on an empty queue. Event types not sorted
    // below, such as moves and resizes, are dropped.
    while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == MapNotify)
            events.mapped.push_back(event.xmap.window);
        else if (event.type == UnmapNotify)
            events.unmapped.push_back(event.xunmap.window);
        else if (event.type == DestroyNotify)
            events.destroyed.push_back(event.xdestroywindow.window);
    }
    return events;
}

namespace {

// The caller must make sure that four bytes exist at offset. The cast through uint8_t stops bytes
// from 0x80 up being sign-extended: 00 00 01 2C gives 300.
uint32_t BigEndian32(const std::string& data, size_t offset) {
    const auto byte = [&](size_t i) { return uint32_t(uint8_t(data[offset + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Gives the shift that brings a colour mask down to bit 0: 0xFF00 gives 8. An empty mask gives 0,
// which also keeps the loop from running forever.
int LowestBit(uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

bool CaptureWindow(const std::string& display, unsigned long window, Capture& capture,
                   std::string& why) {
    int status = 0;
    std::string errors;
    const std::string data = RunTool({"xwd", "-silent", "-id", std::to_string(window)}, display,
                                     10000, &status, &errors);
    // 100 bytes are the 25 header fields, so the reads below stay inside the data.
    if (status != 0 || data.size() < 100) {
        while (!errors.empty() && errors.back() == '\n')
            errors.pop_back();
        why = "xwd -id " + std::to_string(window) + " failed with status " +
              std::to_string(status) + (errors.empty() ? "" : ": " + errors);
        return false;
    }
    // The XWD header: 25 big-endian 32-bit fields, then the window name, then the colour map.
    const uint32_t headerSize = BigEndian32(data, 0);
    const uint32_t format = BigEndian32(data, 8);
    const int width = int(BigEndian32(data, 16)), height = int(BigEndian32(data, 20));
    const uint32_t byteOrder = BigEndian32(data, 28);
    const uint32_t bitsPerPixel = BigEndian32(data, 44);
    // The stride decides the pixel size: at width 300, 1200 bytes per line mean 4 bytes per pixel,
    // while 900 with 24 bits give 24 / 8 = 3.
    const uint32_t bytesPerLine = BigEndian32(data, 48);
    const uint32_t masks[3] = {BigEndian32(data, 56), BigEndian32(data, 60), BigEndian32(data, 64)};
    const uint32_t colours = BigEndian32(data, 76);
    if (format != 2 || width <= 0 || height <= 0) {
        why = "xwd wrote no true-colour picture";
        return false;
    }
    // Depth 24 is stored in 32-bit units even where the header says 24 bits.
    const uint32_t bytesPerPixel =
        bytesPerLine >= uint32_t(width) * 4 ? 4 : std::max<uint32_t>(1, bitsPerPixel / 8);
    // Each colour map entry takes 12 bytes, so a header of 107 bytes with 256 colours puts the
    // pixels at 107 + 3072 = 3179.
    const size_t pixelsAt = headerSize + size_t(colours) * 12;
    if (data.size() < pixelsAt + size_t(bytesPerLine) * height) {
        why = "xwd output is short";
        return false;
    }
    // The capture is first written here, after the checks, so a failed call leaves the caller's
    // picture as it was.
    capture.width = width;
    capture.height = height;
    capture.rgb.assign(size_t(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows advance by the stride rather than by width times pixel size, because a row may
            // end in padding.
            const size_t at = pixelsAt + size_t(y) * bytesPerLine + size_t(x) * bytesPerPixel;
            uint32_t value = 0;
            for (uint32_t i = 0; i < bytesPerPixel; ++i) {
                const uint32_t byte = uint8_t(data[at + i]);
                // Byte order 0 puts the lowest byte first: 30 20 10 00 becomes 0x00102030.
                // Otherwise the first byte is the highest.
                value |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytesPerPixel - 1 - i));
            }
            uint32_t rgb = 0;
            for (int channel = 0; channel < 3; ++channel) {
                // Moves each channel from its mask to its place in 0xRRGGBB: with mask 0xFF00,
                // 0x102030 gives 0x20, which goes back in at bit 8 as green.
                const uint32_t component = (value & masks[channel]) >> LowestBit(masks[channel]);
                rgb |= (component & 0xFF) << (16 - 8 * channel);
            }
            capture.rgb[size_t(y) * width + x] = rgb;
        }
    return true;
}

// Adds up the first schedstat field, the time spent running, over the threads listed at this
// moment. Returns -1 when the process has no task folder.
int64_t ProcessorNanoseconds(pid_t pid) {
    int64_t total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (!directory)
        return -1;
    while (dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        int64_t onProcessor = 0;
        // A thread may end between the listing and the read; its file then yields nothing and is
        // passed over.
        if (schedstat >> onProcessor)
            total += onProcessor;
    }
    closedir(directory);
    return total;
}

int64_t ProcessorTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which is in parentheses and may hold blanks.
    std::stringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    int64_t utime = 0, stime = 0;
    // Counting starts at 3 because the pid and the command name were cut off: in "12 (my app) S
    // 1", the S is field 3. utime is field 14 and stime field 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return utime + stime;
}
