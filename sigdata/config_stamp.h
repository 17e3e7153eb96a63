#pragma once

#include "platform/files/file_stamp.h"
#include "sigdata/state.h"

// Which version of SIGSDB.CFG this program last read or wrote, so that a save can tell whether
// another program has written it since.

namespace sigdata::detail {

// Taken before the file is read (a write meanwhile then shows as a change, never the reverse) and
// after it is written.
void rememberConfigStamp(SigState& state);
void rememberConfigStamp(SigState& state, const files::FileStamp& written);
void forgetConfigStamp(SigState& state);

// True when SIGSDB.CFG is another file than the one last read or written, or is there when none
// was. A file that is gone or cannot be looked at counts as unchanged: the save puts it back or
// reports why it cannot.
bool configChangedOutside(const SigState& state);

}  // namespace sigdata::detail
