#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/folder_lock.h"
#include "sigdata/sig_reports.h"
#include "sigdata/state.h"

namespace sigdata::detail {

// One step of check, reload and save, among wrenlist copies: holds the advisory lock of the
// folder of `path` (wrenpick never takes it) and holds back the I/O error reports made meanwhile,
// since a box open under the lock would keep the other copy waiting for this user. finish() lets
// go of the lock, then makes the reports in order. Ended without finish() (a run-time stop), the
// reports are dropped.
class LockedSave : Reports {
  public:
    LockedSave(SigState& state, const std::string& path);
    ~LockedSave();
    LockedSave(const LockedSave&) = delete;
    LockedSave& operator=(const LockedSave&) = delete;

    // False when another copy held the lock for the whole wait: nothing may be written.
    bool mayWrite() const { return mayWrite_; }
    void finish();

  private:
    void release();

    // Every report but an I/O error's goes to the program's reports at once.
    void reportIoError(int code) override { codes_.push_back(code); }
    void reportEmailInfoNotOpened() override { program_.reportEmailInfoNotOpened(); }
    void progress(std::string_view line) override { program_.progress(line); }
    void reportNoSigs() override { program_.reportNoSigs(); }
    void reportActiveSigShared(FileRole other) override { program_.reportActiveSigShared(other); }
    void reportDatabaseReloaded() override { program_.reportDatabaseReloaded(); }
    void reportConfigReloaded() override { program_.reportConfigReloaded(); }
    void reportSaveBusy(FileRole role) override { program_.reportSaveBusy(role); }
    void reportImportTooBig(std::uint64_t size) override { program_.reportImportTooBig(size); }

    SigState& state_;
    Reports& program_;
    std::vector<int> codes_;
    std::optional<files::FolderLock> lock_;
    bool mayWrite_ = true;
    bool released_ = false;
};

}  // namespace sigdata::detail
