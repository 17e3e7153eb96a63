/*
 * Holds one stamp of the database in the state's caches; the check compares it with whatever file
 * SigsDbPath names at that moment.
 */
#include "sigdata/db_stamp.h"

#include <optional>

#include "platform/files/file_stamp.h"
#include "sigdata/state.h"

namespace sigdata::detail {

void rememberDbStamp(SigState& state, const files::FileStamp& stamp) {
    state.caches().dbStamp = stamp;
}

void forgetDbStamp(SigState& state) {
    state.caches().dbStamp.reset();
}

bool dbChangedOutside(const SigState& state) {
    return files::replacedSince(state.caches().dbStamp, state.SigsDbPath);
}

}  // namespace sigdata::detail
