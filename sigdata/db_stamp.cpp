#include "sigdata/db_stamp.h"

#include <optional>

#include "platform/files/result_code.h"
#include "sigdata/state.h"

namespace sigdata::detail {

void rememberDbStamp(SigState& state, const files::FileStamp& stamp) {
    state.caches().dbStamp = stamp;
}

void forgetDbStamp(SigState& state) {
    state.caches().dbStamp.reset();
}

bool dbChangedOutside(const SigState& state) {
    files::FileStamp now;
    if (files::stampOfPath(state.SigsDbPath, now) != files::kOk) return false;
    return !state.caches().dbStamp || *state.caches().dbStamp != now;
}

}  // namespace sigdata::detail
