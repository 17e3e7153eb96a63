#include <csignal>
#include <iostream>

#include "cmdline/fd_input.h"
#include "cmdline/run.h"

int main() {
    wrenpick::guardStandardDescriptors();
    // A closed pipe on the console is a failed write (a run-time stop with its code), not a kill.
    std::signal(SIGPIPE, SIG_IGN);
    wrenpick::FdInputBuf input(0);
    std::istream in(&input);
    return wrenpick::run(std::cout, std::cerr, in);
}
