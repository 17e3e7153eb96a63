#pragma once

#include <string>

#include "platform/files/result_code.h"

namespace files {

// A file opened for writing under the atomic-replace rules: a temporary file beside the final
// target (after following symlinks), or the target itself when it exists and is not a regular
// file, or when it is a writable file in a folder where no temporary file may be created.
struct ReplaceTarget {
    int fd = -1;
    std::string finalPath;
    std::string tempPath;         // empty when written in place
    bool inPlaceRegular = false;  // a regular file written in place: cut to length and synced
    long long bytesWritten = 0;   // kept up by the writer
    bool replaced = false;        // the rename put the new file in place (even if a later step failed)
};

// The file that a write of path finally replaces: links followed as the kernel would (another
// user's link in a shared sticky folder is refused with 5), a dangling link giving the path it
// points to. Returns a result code.
ResultCode finalTargetPath(const std::string& path, std::string& finalPath);

// Opens the temporary file, or the target itself where it is written in place. Returns a result
// code.
ResultCode openReplaceTarget(const std::string& path, ReplaceTarget& target);

// fsync, close, rename over the target, fsync the directory. Non-zero: the target is unchanged
// (unless only the directory fsync failed) and the temporary file is gone. A regular file written
// in place was overwritten from its start; it is cut to the bytes written, then synced.
ResultCode commitReplaceTarget(ReplaceTarget& target);

// Closes and removes the temporary file; the target keeps its old content.
void abandonReplaceTarget(ReplaceTarget& target);

// The prefix of this target's temporary files in its directory, e.g. ".ACTIVE.SIG.wren-tmp-".
std::string tempNamePrefix(const std::string& baseName);

// The name a save tries at this place in its order of temporary names (0 first). A killed save
// leaves its file under one of the first names, where a later save meets it.
std::string tempFileName(const std::string& baseName, int slot);

}  // namespace files
