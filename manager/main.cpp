#include <iostream>

#include "manager/program_run.h"

int main() {
    return wrenlist::RunWrenlist(std::cerr);
}
