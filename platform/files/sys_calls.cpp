/*
 * Holds the one process-wide table of system calls that the file layer goes through, filled at
 * start with the real functions. Callers get a reference to it, so a replaced entry takes effect
 * from the next call on.
 */
#include "platform/files/sys_calls.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace files {
namespace {

int realOpen(const char* path, int flags, mode_t mode) {
    // The system's open is variadic, so its address does not fit the table's three-argument
    // pointer; this wrapper does.
    return ::open(path, flags, mode);
}
int realStat(const char* path, struct stat* st) {
    return ::stat(path, st);
}
int realLstat(const char* path, struct stat* st) {
    return ::lstat(path, st);
}
int realFstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
int realAccess(const char* path, int mode) {
    // Plain access() checks the real user and group ids; AT_EACCESS asks for the effective ones,
    // which decide whether an open succeeds.
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}

// By name: stat and lstat (and several others) have one type, so a table filled by position
// would still compile with two of them swapped.
SysCalls realCalls() {
    return SysCalls{
        .open = realOpen,
        .read = ::read,
        .write = ::write,
        .fsync = ::fsync,
        .close = ::close,
        .rename = ::rename,
        .unlink = ::unlink,
        .fstat = realFstat,
        .stat = realStat,
        .lstat = realLstat,
        .readlink = ::readlink,
        .fchmod = ::fchmod,
        .fchown = ::fchown,
        .ftruncate = ::ftruncate,
        .access = realAccess,
        .opendir = ::opendir,
        .readdir = ::readdir,
        .closedir = ::closedir,
        .mmap = ::mmap,
        .munmap = ::munmap,
        .madvise = ::madvise,
        .pread = ::pread,
    };
}

SysCalls current = realCalls();

}  // namespace

SysCalls& sysCalls() {
    return current;
}

void resetSysCalls() {
    // Assigns into the same object, so references already taken from sysCalls() stay valid.
    current = realCalls();
}

int openForReading(const std::string& path) {
    int fd = current.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) return fd;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace files
