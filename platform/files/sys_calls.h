#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace files {

// Every system call of the file layer goes through this table, so tests can fail one of them on
// purpose. The defaults are the real calls. Tests replace entries and restore them with
// resetSysCalls().
struct SysCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buf, size_t count);
    ssize_t (*write)(int fd, const void* buf, size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*fstat)(int fd, struct stat* st);
    int (*stat)(const char* path, struct stat* st);
    int (*lstat)(const char* path, struct stat* st);
    ssize_t (*readlink)(const char* path, char* buf, size_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*ftruncate)(int fd, off_t length);
    int (*access)(const char* path, int mode);  // with the effective ids
    DIR* (*opendir)(const char* path);
    struct dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
    void* (*mmap)(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
    int (*munmap)(void* addr, size_t length);
    int (*madvise)(void* addr, size_t length, int advice);
    ssize_t (*pread)(int fd, void* buf, size_t count, off_t offset);
};

SysCalls& sysCalls();
void resetSysCalls();

// Opens a file for reading without waiting for a writer when it is a FIFO (an open of a FIFO
// blocks until one comes; with none, the file reads as empty). Reads then block as usual.
// Returns the descriptor, or -1 with errno set.
int openForReading(const std::string& path);

}  // namespace files
