#include <iostream>

#include "manager/command_line.h"
#include "manager/program_run.h"
#include "sigdata/state.h"

#ifdef WREN_LEAK_CHECKED
// A start that fails on an unknown terminal type matches the windowing layer's suppression;
// its one-line message stays the only output.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

int main(int argc, char* argv[]) {
    if (auto status = wrenlist::HandleCommandLine(argc, argv, std::cout, std::cerr)) return *status;
    // The program's one sig state, handed down to the application and everything it opens.
    sigdata::SigState state;
    return wrenlist::RunWrenlist(state, std::cerr);
}
