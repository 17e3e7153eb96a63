#pragma once

#include <string>

namespace files {

// A file opened for writing under the atomic-replace rules: a temporary file beside the final
// target (after following symlinks), or the target itself when it exists and is not a regular
// file, or when it is a writable file in a folder where no temporary file may be created.
struct ReplaceTarget {
    int fd = -1;
    std::string finalPath;
    std::string tempPath;          // empty when written in place
    bool inPlaceRegular = false;   // a regular file written in place: synced on commit
    bool truncatePending = false;  // in place: emptied only when the first bytes go out
};

// Opens the temporary file, or the target itself where it is written in place. Returns a result
// code.
int openReplaceTarget(const std::string& path, ReplaceTarget& target);

// Call before the first write of the bytes: empties a regular target written in place, so that a
// write abandoned before any byte went out leaves it whole.
int prepareReplaceWrite(ReplaceTarget& target);

// fsync, close, rename over the target, fsync the directory. Non-zero: the target is unchanged
// (unless only the directory fsync failed, or the target was written in place) and the temporary
// file is gone.
int commitReplaceTarget(ReplaceTarget& target);

// Closes and removes the temporary file; the target keeps its old content.
void abandonReplaceTarget(ReplaceTarget& target);

// The prefix of this target's temporary files in its directory, e.g. ".ACTIVE.SIG.wren-tmp-".
std::string tempNamePrefix(const std::string& baseName);

// The name a save tries at this place in its order of temporary names (0 first). A killed save
// leaves its file under one of the first names, where a later save meets it.
std::string tempFileName(const std::string& baseName, int slot);

}  // namespace files
