#include "sigdata/config_stamp.h"

#include <optional>

#include "platform/files/file_stamp.h"
#include "platform/files/result_code.h"
#include "sigdata/state.h"

namespace sigdata::detail {

void rememberConfigStamp() {
    files::FileStamp now;
    if (files::stampOfPath(kConfigFileName, now) == files::kOk)
        caches().configStamp = now;
    else
        caches().configStamp.reset();
}

void rememberConfigStamp(const files::FileStamp& written) {
    caches().configStamp = written;
}

void forgetConfigStamp() {
    caches().configStamp.reset();
}

bool configChangedOutside() {
    files::FileStamp now;
    if (files::stampOfPath(kConfigFileName, now) != files::kOk) return false;
    return !caches().configStamp || *caches().configStamp != now;
}

}  // namespace sigdata::detail
