#pragma once
// tesselcraft-replay run as a process in a scratch folder of the test's own, its keys in
// keys.txt: what it printed, and the recovery files it left in the folder's state/.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_folder.h"

class ReplayInFolder : public InScratchFolder {
  protected:
    using InScratchFolder::InScratchFolder;

    // Runs `tool` (the replay tool with its options, or a command that runs it) in the
    // folder with the keys, given as --keys keys.txt; returns what it printed.
    std::string RunCommand(const std::string& tool, const std::string& keys) {
        Write("keys.txt", keys);
        const std::string command =
            "cd '" + dir.string() + "' && " + tool + " --keys keys.txt > out.txt 2> err.txt";
        EXPECT_EQ(std::system(command.c_str()), 0) << Read("err.txt");
        return Read("out.txt");
    }

    size_t RecoveryFiles() {
        size_t count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "state", error))
            count += entry.path().extension() == ".recovery";
        return count;
    }
};
