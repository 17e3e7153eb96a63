/*
 * Turns an errno value into one of the file layer's result codes. The path serves only to split
 * ENOENT in two, and the access kind only to choose between the read and write disk errors.
 */
#include "platform/files/result_code.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/files/path_parts.h"
#include "platform/files/sys_calls.h"

namespace files {
namespace {

// ENOENT means "file not found" when the directory is there, "path not found" when it is not.
int missingFileCode(std::string_view path) {
    if (path.find('/') == std::string_view::npos) return kFileNotFound;
    const std::string dir = directoryOf(path);
    struct stat st {};
    // This stat can itself change errno, so a caller that still needs the old value must save it
    // first.
    if (sysCalls().stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kFileNotFound;
    return kPathNotFound;
}

}  // namespace

ResultCode codeFromErrno(int err, Access access, std::string_view path) {
    switch (err) {
        // Even an errno of 0 gives 100 or 101, so a failed call is never reported as kOk.
        case 0:
            return access == Access::Read ? kDiskReadError : kDiskWriteError;
        case ENOENT:
            return missingFileCode(path);
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EEXIST:
            return kAccessDenied;
        default:
            return access == Access::Read ? kDiskReadError : kDiskWriteError;
    }
}

}  // namespace files
