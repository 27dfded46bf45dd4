#pragma once
// The end of the program. EndProgram unwinds to main (or to the test or replay tool
// that runs the editor) with this exception; the exit status is then 0.

struct ProgramEnded {};

[[noreturn]] void EndProgram();
