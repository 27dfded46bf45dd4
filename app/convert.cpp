// tesselcraft-convert: picture, palette and screen image files to and from PNG, GIMP and
// JASC-PAL files, for use outside the editor.
#include <iostream>
#include <string>
#include <vector>

#include "convert/command_line.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunConvert(args, std::cout, std::cerr);
}
