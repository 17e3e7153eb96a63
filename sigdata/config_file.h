#pragma once

#include "platform/files/result_code.h"
#include "sigdata/state.h"

namespace sigdata {

// Empties the three paths and the list pointers, sets ConfigFound and reads the paths from
// SIGSDB.CFG in the current directory. A line over kMaxPathChars is no location: its path stays
// empty and ConfigTooLong says so. A failure after the open is a run-time stop. Returns the
// result code of the open: 0 when ConfigFound.
files::ResultCode ReadConfig(SigState& state);

// Replaces SIGSDB.CFG with the three paths, each followed by CR LF. Any failure (creating, writing,
// flushing, fsync, rename) is one reportIoError, and the old file stays as it was; the paths in
// memory keep their new values. True when the file was replaced (also when the folder's fsync
// failed after that, which is reported).
bool WriteConfig(SigState& state);

}  // namespace sigdata
