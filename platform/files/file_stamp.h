#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files/result_code.h"

namespace files {

// What tells one version of a file from another without reading it: a rewrite by rename gives a
// new inode, one in place a new size or modification time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::int64_t mtimeNanoseconds = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const struct stat& st);

// The stamp of the file a path names, after links. Returns a result code (2 when it is not there).
ResultCode stampOfPath(const std::string& path, FileStamp& stamp);

// True when `path` names another version of the file than `known`, or names a file where none was
// known. False when the path cannot be looked at (gone, denied): what that means is the caller's.
bool replacedSince(const std::optional<FileStamp>& known, const std::string& path);

}  // namespace files
