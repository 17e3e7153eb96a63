#include <iostream>

#include "cmdline/fd_input.h"
#include "cmdline/run.h"

int main() {
    wrenpick::guardStandardDescriptors();
    wrenpick::FdInputBuf input(0);
    std::istream in(&input);
    return wrenpick::run(std::cout, std::cerr, in);
}
