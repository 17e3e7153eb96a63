#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace files {

// An advisory lock, among the copies of a program that take it, on the folder that holds a file's
// final target (after links). The folder is locked rather than the file because a save replaces
// the file by a rename: a lock on the old file would not keep out a copy that opens the new one.
// Readers that never take it are never kept waiting. Taken again by the same process for the same
// folder, it is shared with the holder instead of waiting for itself.
class FolderLock {
  public:
    enum class State {
        Held,        // this process holds the folder's lock
        Busy,        // another process held it for the whole wait
        Unlockable,  // the folder cannot be opened to be locked (say, not readable): no lock
    };

    // Tries for the lock until `wait` has passed.
    FolderLock(const std::string& path, std::chrono::milliseconds wait);
    ~FolderLock();  // lets go of a held lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // Held or Unlockable: a save may go ahead (without a lock, as it always could).
    bool mayWrite() const { return state_ != State::Busy; }

  private:
    State state_ = State::Unlockable;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace files
