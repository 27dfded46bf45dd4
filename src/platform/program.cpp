#include "platform/program.h"

#include "platform/files.h"

void EndProgram() {
    CloseAllFiles();
    throw ProgramEnded{};
}
