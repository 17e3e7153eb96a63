#pragma once

#include <iosfwd>

#include "cmdline/run.h"

namespace wrenpick {

// The process wrenpick runs in: its streams, and what main found out about them.
struct ProcessConsole {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool interactive = false;   // standard input and output are both terminals: a person is there
    bool outputClosed = false;  // standard output was closed when the program started
};

// The program once main has set up its streams: the options, -C, then the run (with `run`'s
// test settings, which the options complete). Returns the exit status.
int runCommandLine(int argc, char* const argv[], const ProcessConsole& console,
                   RunOptions run = {});

}  // namespace wrenpick
