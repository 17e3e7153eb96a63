/*
 * Keeps the stamp of SIGSDB.CFG in the state's caches: ReadConfig and WriteConfig set or clear it,
 * and a later save compares it with the file on disk.
 */
#include "sigdata/config_stamp.h"

#include <optional>

#include "platform/files/file_stamp.h"
#include "platform/files/result_code.h"
#include "sigdata/state.h"

namespace sigdata::detail {

void rememberConfigStamp(SigState& state) {
    files::FileStamp now;
    // A failed look drops the old stamp too, so a file that appears later counts as changed.
    if (files::stampOfPath(kConfigFileName, now) == files::kOk)
        state.caches().configStamp = now;
    else
        state.caches().configStamp.reset();
}

void rememberConfigStamp(SigState& state, const files::FileStamp& written) {
    state.caches().configStamp = written;
}

void forgetConfigStamp(SigState& state) {
    state.caches().configStamp.reset();
}

bool configChangedOutside(const SigState& state) {
    return files::replacedSince(state.caches().configStamp, kConfigFileName);
}

}  // namespace sigdata::detail
