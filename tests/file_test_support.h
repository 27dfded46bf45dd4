#pragma once
// What the file tests share: a fresh working directory per test, reading and writing whole
// files, producing real file system faults, and running one routine with keys queued.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/keyboard.h"
#include "platform/ports.h"
#include "platform/script/key_script.h"
#include "platform/script/script_host.h"

using Bytes = std::vector<uint8_t>;

inline void WriteWholeFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The palette as the DAC holds it.
inline Bytes DacBytes() {
    return Bytes(DacEntries().begin(), DacEntries().end());
}

// 768 bytes whose byte i is i modulo 64: every component differs from the default somewhere.
inline Bytes RampPalette() {
    Bytes bytes(768);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i % 64);
    return bytes;
}

// How many descriptors the test process holds open.
inline int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Sets or clears the immutable attribute, which holds even for root: an immutable file may
// only be read, and no entry can be made in an immutable directory. False where the file
// system or the process cannot do it.
inline bool SetImmutable(const std::string& path, bool on) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(descriptor);
    return done;
}

// Runs a copy of a program from the working directory for as long as it lives, so that a
// running program holds the file `name`. posix_spawn returns once the program runs.
struct HeldProgram {
    pid_t pid = -1;
    explicit HeldProgram(const std::string& name) {
        std::filesystem::copy_file("/bin/sleep", name);
        std::filesystem::permissions(name, std::filesystem::perms::owner_all);
        const std::string path = std::filesystem::absolute(name).string();
        char* const arguments[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"),
                                   nullptr};
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, arguments, environ) != 0)
            pid = -1;
    }
    ~HeldProgram() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Queues the keys of a key script and runs one routine until it returns or asks for a key
// that is not there. `finished` tells which of the two happened.
inline bool finished;
template <void (*routine)()> void RunThenMarkFinished() {
    routine();
    finished = true;
}

template <void (*routine)()> RunOutcome RunRoutine(std::string_view script) {
    const KeyScript keys = ParseKeyScript(script);
    EXPECT_TRUE(keys.ok) << keys.error;
    DiscardKeys();
    ResetBeepCount();
    for (const std::string& key : keys.keys)
        PushKey(key);
    finished = false;
    return RunScripted(RunThenMarkFinished<routine>);
}

// A situation such as "a missing file" as a test name: a_missing_file.
inline std::string TestName(std::string_view situation) {
    std::string name;
    for (const char c : situation)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Each test runs in a directory of its own, removed afterwards.
class InTempDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        original = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tesselcraft-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        std::filesystem::current_path(original);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
            SetImmutable(entry.path().string(), false);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    std::filesystem::path original;
    std::filesystem::path directory;
};

// The same, with the recovery files the runs keep in its folder "state".
class InTempDirectoryWithStateFolder : public InTempDirectory {
  protected:
    void SetUp() override {
        InTempDirectory::SetUp();
        SetStateFolder((directory / "state").string());
    }
    void TearDown() override {
        SetStateFolder("");
        InTempDirectory::TearDown();
    }
};
