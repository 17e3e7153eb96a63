/*
 * Replaces the function pointers in the files::sysCalls() table with lambdas that count a call,
 * may fail it with a chosen errno, and otherwise pass it to the pointer saved beforehand. A lambda
 * without captures is needed to fit a plain pointer, so each finds the counters and settings
 * through instance(). A test creates one object, sets the fields, then runs the file code. Only
 * one object can be active at a time.
 */
#pragma once

#include <sys/mman.h>

#include <cerrno>

#include "platform/files/sys_calls.h"

namespace wren_test {

// Fails chosen system calls of the file layer with a given errno; the real calls are restored at
// the end of the scope. Counters tell how often each call was made.
struct SysCallFaults {
    SysCallFaults() {
        // Reset before saving: if s.read were still a lambda from here, realRead would point to it
        // and forwarding would call itself without end.
        files::resetSysCalls();
        instance() = this;
        files::SysCalls& s = files::sysCalls();
        realRead = s.read;
        realWrite = s.write;
        realFsync = s.fsync;
        realRename = s.rename;
        realMmap = s.mmap;
        s.read = [](int fd, void* buf, size_t n) -> ssize_t {
            SysCallFaults& f = *instance();
            ++f.reads;
            // With readFailsAt 3, reads 1 and 2 pass and 3, 4, 5 and so on fail; with
            // readFailsOnce also set, only read 3 fails and 4 passes again.
            if (f.readFailsAt && f.reads >= f.readFailsAt &&
                (f.readFailsOnce == false || f.reads == f.readFailsAt)) {
                errno = f.readErrno;
                return -1;
            }
            // Asking for 4096 bytes with readLimit 10 reads 10, so the caller has to loop on short
            // reads.
            if (f.readLimit && n > f.readLimit) n = f.readLimit;
            return f.realRead(fd, buf, n);
        };
        s.write = [](int fd, const void* buf, size_t n) -> ssize_t {
            SysCallFaults& f = *instance();
            ++f.writes;
            if (f.writeFailsAt && f.writes >= f.writeFailsAt) {
                errno = f.writeErrno;
                return -1;
            }
            return f.realWrite(fd, buf, n);
        };
        s.fsync = [](int fd) -> int {
            SysCallFaults& f = *instance();
            ++f.fsyncs;
            if (f.fsyncFailsAt && f.fsyncs >= f.fsyncFailsAt) {
                errno = f.fsyncErrno;
                return -1;
            }
            return f.realFsync(fd);
        };
        s.rename = [](const char* from, const char* to) -> int {
            SysCallFaults& f = *instance();
            ++f.renames;
            if (f.renameFails) {
                errno = f.renameErrno;
                return -1;
            }
            return f.realRename(from, to);
        };
        s.mmap = [](void* addr, size_t length, int prot, int flags, int fd, off_t offset) -> void* {
            SysCallFaults& f = *instance();
            ++f.mmaps;
            if (f.mmapFails) {
                errno = ENOMEM;
                return MAP_FAILED;
            }
            return f.realMmap(addr, length, prot, flags, fd, offset);
        };
    }
    ~SysCallFaults() {
        // The table goes back first, because the lambdas dereference instance() without a null
        // check.
        files::resetSysCalls();
        instance() = nullptr;
    }
    SysCallFaults(const SysCallFaults&) = delete;
    SysCallFaults& operator=(const SysCallFaults&) = delete;

    static SysCallFaults*& instance() {
        static SysCallFaults* current = nullptr;
        return current;
    }

    int reads = 0, writes = 0, fsyncs = 0, renames = 0, mmaps = 0;
    int readFailsAt = 0;  // 1-based call number; 0 = never
    bool readFailsOnce = false;
    int readErrno = EIO;
    size_t readLimit = 0;  // each read returns at most this many bytes (0 = no limit)
    int writeFailsAt = 0;
    int writeErrno = ENOSPC;
    int fsyncFailsAt = 0;
    int fsyncErrno = EIO;
    bool mmapFails = false;  // sends whole-file reads down the read() path
    bool renameFails = false;
    int renameErrno = EXDEV;

    ssize_t (*realRead)(int, void*, size_t) = nullptr;
    ssize_t (*realWrite)(int, const void*, size_t) = nullptr;
    int (*realFsync)(int) = nullptr;
    int (*realRename)(const char*, const char*) = nullptr;
    void* (*realMmap)(void*, size_t, int, int, int, off_t) = nullptr;
};

}  // namespace wren_test
