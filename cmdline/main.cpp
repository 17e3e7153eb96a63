#include <unistd.h>

#include <csignal>
#include <iostream>

#include "cmdline/command_line.h"
#include "cmdline/fd_input.h"

int main(int argc, char* argv[]) {
    const bool outputClosed = wrenpick::guardStandardDescriptors().output;
    // A closed pipe on the console is a failed write (a run-time stop with its code), not a kill.
    std::signal(SIGPIPE, SIG_IGN);
    wrenpick::FdInputBuf input(0);
    std::istream in(&input);
    const wrenpick::ProcessConsole console{std::cout, std::cerr, in,
                                           isatty(0) == 1 && isatty(1) == 1, outputClosed};
    return wrenpick::runCommandLine(argc, argv, console);
}
