#pragma once

#include <iosfwd>

namespace wrenlist {

inline constexpr const char* kProgramName = "wrenlist";

// The whole run of wrenlist: start-up, the event loop until cmQuit, the application's
// destruction, FreeSigs. Returns the exit status: 0; 1 when the screen could not be started (one
// line on err says why); or the code of a run-time stop, which is reported on err after the
// terminal has been restored.
int RunWrenlist(std::ostream& err);

}  // namespace wrenlist
