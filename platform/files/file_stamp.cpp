/*
 * Turns stat results into stamps and compares a stored stamp with a fresh one to notice that a
 * file was replaced or rewritten.
 */
#include "platform/files/file_stamp.h"

#include <cerrno>

#include "platform/files/result_code.h"
#include "platform/files/sys_calls.h"

namespace files {

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::int64_t>(st.st_size);
    s.mtimeSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    s.mtimeNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return s;
}

ResultCode stampOfPath(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    // On failure the caller's stamp keeps its old value.
    if (sysCalls().stat(path.c_str(), &st) != 0) return codeFromErrno(errno, Access::Read, path);
    stamp = stampOf(st);
    return kOk;
}

bool replacedSince(const std::optional<FileStamp>& known, const std::string& path) {
    FileStamp now;
    if (stampOfPath(path, now) != kOk) return false;
    // Any differing field is enough, even a modification time that went backwards.
    return !known || *known != now;
}

}  // namespace files
