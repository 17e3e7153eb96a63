/*
 * Puts itself in place of the state's reports before waiting for the folder lock, so I/O error
 * codes queue up until finish() has released it.
 */
#include "sigdata/locked_save.h"

namespace sigdata::detail {

LockedSave::LockedSave(SigState& state, const std::string& path)
    : state_(state), program_(state_.reports()) {
    state_.setReports(this);
    lock_.emplace(path, state_.options.saveLockWait);
    mayWrite_ = lock_->mayWrite();
}

LockedSave::~LockedSave() {
    release();
}

void LockedSave::release() {
    // The destructor comes here again after finish(); only the first call acts.
    if (released_) return;
    released_ = true;
    lock_.reset();
    state_.setReports(&program_);
}

void LockedSave::finish() {
    release();
    for (int code : codes_)
        program_.reportIoError(code);
    codes_.clear();
}

}  // namespace sigdata::detail
