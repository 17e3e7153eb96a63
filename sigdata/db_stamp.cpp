#include "sigdata/db_stamp.h"

#include <optional>

#include "platform/files/result_code.h"
#include "sigdata/state.h"

namespace sigdata::detail {

void rememberDbStamp(const files::FileStamp& stamp) {
    caches().dbStamp = stamp;
}

void forgetDbStamp() {
    caches().dbStamp.reset();
}

bool dbChangedOutside() {
    files::FileStamp now;
    if (files::stampOfPath(sigState().SigsDbPath, now) != files::kOk) return false;
    return !caches().dbStamp || *caches().dbStamp != now;
}

}  // namespace sigdata::detail
