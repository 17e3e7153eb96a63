#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/files/result_code.h"
#include "sigdata/round_memory.h"

namespace sigdata {

// The folder that keeps the memories: $XDG_STATE_HOME/wren, else $HOME/.local/state/wren. A value
// that is unset, empty or not an absolute path counts as unset; empty when neither names one.
std::string roundMemoryFolder(const char* xdgStateHome, const char* home);

// Creates the folder and the missing folders above it (mode 0700, as state folders are). 0, or
// the errno of the first folder that could not be made; failedAt names that folder.
files::ResultCode makeRoundMemoryFolder(const std::string& folder, std::string& failedAt);

// The memory file's name for the database of that real path: one file per database.
std::string roundMemoryFileName(std::string_view databaseRealPath);

// An advisory lock on "MEMORY.lock" beside the memory file, held for the whole choice: the
// memory file itself is replaced by each save, so it cannot carry the lock.
class RoundMemoryLock {
  public:
    enum class Outcome { Locked, Busy, Failed };

    RoundMemoryLock() = default;
    ~RoundMemoryLock();
    RoundMemoryLock(const RoundMemoryLock&) = delete;
    RoundMemoryLock& operator=(const RoundMemoryLock&) = delete;

    // Tries for at most `patience`, then gives up (Busy). Failed: the lock file could not be
    // opened or locked (error holds the errno), or is not a regular file (error 0).
    Outcome lock(const std::string& memoryPath, std::chrono::milliseconds patience, int& error);
    void unlock();

  private:
    int fd_ = -1;
};

// What loading found.
struct RoundMemoryLoad {
    enum class Kind { Loaded, Missing, NotRegular, Unreadable, Bad } kind = Kind::Missing;
    MemoryBytes bytes = MemoryBytes::Valid;  // for Bad: what was wrong with them
    int error = 0;                           // for Unreadable: the errno
};

// Reads the memory of the database at databasePath from memoryPath. Anything but Loaded leaves a
// fresh round in `memory`. Never follows a link, never waits on a FIFO and never reads more than
// a memory of the largest database can hold.
RoundMemoryLoad loadRoundMemory(const std::string& memoryPath, std::string_view databasePath,
                                RoundMemory& memory);

// The warning words for a load that was not Loaded, e.g. "is not a regular file".
std::string describe(const RoundMemoryLoad& load);

// Saves by the atomic replace. Whatever stands at memoryPath that is not a regular file (a link,
// a FIFO) is removed first: the memory is never written through it. Returns a result code.
files::ResultCode saveRoundMemory(const std::string& memoryPath, const RoundMemory& memory);

}  // namespace sigdata
