#pragma once

#include "platform/files/file_stamp.h"
#include "sigdata/state.h"

// Which version of the database file this program last loaded or saved, so that a save can tell
// whether another program has written the file since. No locks: the other program is never kept
// from reading or writing.

namespace sigdata::detail {

void rememberDbStamp(SigState& state, const files::FileStamp& stamp);
void forgetDbStamp(SigState& state);

// True when SigsDbPath names a file other than the one last loaded or saved: it has another
// device, inode, size or modification time, or it is there when none was loaded. A file that is
// gone, or that cannot be looked at, counts as unchanged: the save then puts the list back or
// reports why it cannot.
bool dbChangedOutside(const SigState& state);

}  // namespace sigdata::detail
