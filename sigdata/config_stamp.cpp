#include "sigdata/config_stamp.h"

#include <optional>

#include "platform/files/file_stamp.h"
#include "platform/files/result_code.h"
#include "sigdata/state.h"

namespace sigdata::detail {
namespace {

std::optional<files::FileStamp> known;

}  // namespace

void rememberConfigStamp() {
    files::FileStamp now;
    if (files::stampOfPath(kConfigFileName, now) == files::kOk)
        known = now;
    else
        known.reset();
}

void rememberConfigStamp(const files::FileStamp& written) {
    known = written;
}

void forgetConfigStamp() {
    known.reset();
}

bool configChangedOutside() {
    files::FileStamp now;
    if (files::stampOfPath(kConfigFileName, now) != files::kOk) return false;
    return !known || *known != now;
}

}  // namespace sigdata::detail
