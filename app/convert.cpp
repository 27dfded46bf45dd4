// tesselcraft-convert: picture, palette and screen image files to and from PNG images, tile
// sheets and other programs' palettes, for use outside the editor.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "convert/command_line.h"

int main(int argc, char** argv) {
    // A reader that goes away (a pipe into head) is an output that cannot be written: a
    // failed write with its message and status, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunConvert(args, std::cout, std::cerr);
}
