#pragma once

#include <iosfwd>
#include <optional>

namespace wrenlist {

// wrenlist's arguments. -h/--help and -V/--version print their text without starting the screen;
// any other argument is one usage line on err. Returns the exit status when the program ends here,
// nothing when the screen is to start.
std::optional<int> HandleCommandLine(int argc, char* const argv[], std::ostream& out,
                                     std::ostream& err);

}  // namespace wrenlist
