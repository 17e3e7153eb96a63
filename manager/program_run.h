#pragma once

#include <iosfwd>

namespace sigdata {
struct SigState;
}

namespace wrenlist {

// The whole run of wrenlist: start-up, the event loop until cmQuit, the application's
// destruction, FreeSigs. Returns the exit status: 0; 1 when the screen could not be started (one
// line on err says why); or the code of a run-time stop, which is reported on err after the
// terminal has been restored. The program works on `state` and leaves its list freed.
int RunWrenlist(sigdata::SigState& state, std::ostream& err);

}  // namespace wrenlist
