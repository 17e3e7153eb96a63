#include "sigdata/locked_save.h"

namespace sigdata::detail {
namespace {

// Long enough for another copy's import and save of a large database, short enough that a copy
// stuck in a save is seen as such.
std::chrono::milliseconds lockWait{3000};

}  // namespace

std::chrono::milliseconds saveLockWait() {
    return lockWait;
}

void setSaveLockWait(std::chrono::milliseconds wait) {
    lockWait = wait;
}

LockedSave::LockedSave(SigState& state, const std::string& path)
    : state_(state), program_(state_.reports()) {
    state_.setReports(this);
    lock_.emplace(path, lockWait);
    mayWrite_ = lock_->mayWrite();
}

LockedSave::~LockedSave() {
    release();
}

void LockedSave::release() {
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
