#pragma once

#include <string>

namespace files {

// A file opened for writing under the atomic-replace rules: a temporary file beside the final
// target (after following symlinks), or the target itself when it exists and is not a regular file.
struct ReplaceTarget {
    int fd = -1;
    std::string finalPath;
    std::string tempPath;  // empty when written in place
};

// Opens the temporary file (removing stale ones of this target first). Returns a result code.
int openReplaceTarget(const std::string& path, ReplaceTarget& target);

// fsync, close, rename over the target, fsync the directory. Non-zero: the target is unchanged
// (unless only the directory fsync failed) and the temporary file is gone.
int commitReplaceTarget(ReplaceTarget& target);

// Closes and removes the temporary file; the target keeps its old content.
void abandonReplaceTarget(ReplaceTarget& target);

// The prefix of this target's temporary files in its directory, e.g. ".ACTIVE.SIG.wren-tmp-".
std::string tempNamePrefix(const std::string& baseName);

}  // namespace files
