#include "platform/files/sys_calls.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace files {
namespace {

int realOpen(const char* path, int flags, mode_t mode) {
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
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}

SysCalls realCalls() {
    return SysCalls{realOpen,   ::read,    ::write,   ::fsync,    ::close,  ::rename, ::unlink,
                    realFstat,  realStat,  realLstat, ::readlink, ::fchmod, ::fchown, ::ftruncate,
                    realAccess, ::opendir, ::readdir, ::closedir, ::mmap,   ::munmap, ::madvise,
                    ::pread};
}

SysCalls current = realCalls();

}  // namespace

SysCalls& sysCalls() {
    return current;
}

void resetSysCalls() {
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
