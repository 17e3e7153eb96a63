#include "sigdata/db_stamp.h"

#include <optional>

#include "platform/files/result_code.h"
#include "sigdata/state.h"

namespace sigdata::detail {
namespace {

std::optional<files::FileStamp> known;

}  // namespace

void rememberDbStamp(const files::FileStamp& stamp) {
    known = stamp;
}

void forgetDbStamp() {
    known.reset();
}

bool dbChangedOutside() {
    files::FileStamp now;
    if (files::stampOfPath(SigsDbPath, now) != files::kOk) return false;
    return !known || *known != now;
}

}  // namespace sigdata::detail
