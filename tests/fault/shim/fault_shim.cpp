// Preloaded into a program under test (LD_PRELOAD): fails the Nth call of one kind, made on a file
// below WREN_FAULT_ROOT, with a chosen errno; once, or from then on. The program's own calls are
// seen because the file layer calls the POSIX functions by name; glibc's stdio and the dynamic
// loader use internal aliases and are never counted, and neither is anything outside the root.
//
// Environment:
//   WREN_FAULT_ROOT     absolute directory; only files below it (and itself) count
//   WREN_FAULT_CALL     open read write fsync close rename unlink stat lstat fstat access readlink
//                       fchmod opendir readdir mmap madvise
//   WREN_FAULT_AT       N, the 1-based number of the call of that kind that fails
//   WREN_FAULT_ERRNO    the errno, as a number
//   WREN_FAULT_PERSIST  1: call N and every later one fail
//   WREN_FAULT_LOG      file that gets one line per injected fault: "INJECTED <call> <n> <class>",
//                       class r (a file read), w (a file written) or d (the directory synced)
//   WREN_FAULT_ARMED    0: calls are neither counted nor failed until the program under test
//                       calls wren_fault_arm() (found with dlsym); wren_fault_disarm() stops again
//   WREN_FAULT_DELAY_MS instead of failing call N, wait this long and then make it (a busy save)
//
// No allocation, no stdio: the shim must not call what it hooks.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Puts functions with the names of POSIX calls in front of the real ones, so that a chosen call
// can be made to fail or wait. A hook first decides whether its call concerns the root: by path,
// by the class recorded when a descriptor was opened, or by a table of directory streams or
// mappings. It then asks fails(), which counts the call and compares it with the settings, and
// otherwise forwards to the real function found with dlsym. The hooks share one Config, filled
// from the environment on first use. Kind indexes both its counters and kKindNames.
enum Kind {
    kOpen,
    kRead,
    kWrite,
    kFsync,
    kClose,
    kRename,
    kUnlink,
    kStat,
    kLstat,
    kFstat,
    kAccess,
    kReadlink,
    kFchmod,
    kOpendir,
    kReaddir,
    kMmap,
    kMadvise,
    kKindCount,
    kNoKind = kKindCount
};

// The order must match Kind, because cfg() turns the position of a matching name into the enum
// value and fails() looks the log name up by kind.
const char* const kKindNames[kKindCount] = {
    "open",  "read",   "write",    "fsync",  "close",   "rename",  "unlink", "stat",   "lstat",
    "fstat", "access", "readlink", "fchmod", "opendir", "readdir", "mmap",   "madvise"};

// The tables have a fixed size because the shim must not allocate. What does not fit is still
// forwarded but no longer counted, for example reads on descriptor 4096 or above.
constexpr int kMaxFds = 4096;
constexpr int kMaxDirs = 64;
constexpr int kMaxMaps = 64;
constexpr std::size_t kPathMax = 4096;

// A null start marks a free slot.
struct Mapping {
    char* start;
    std::size_t length;
};

struct Config {
    bool ready = false;
    char root[kPathMax] = {};
    std::size_t rootLength = 0;
    Kind kind = kNoKind;
    // Zero or less means that no call is chosen; calls are still counted.
    long at = 0;
    int err = 0;
    bool persist = false;
    bool armed = true;
    long delayMs = 0;
    char log[kPathMax] = {};
    // Counted separately for each kind, including the kinds that are not chosen to fail.
    long calls[kKindCount] = {};
    char fdClass[kMaxFds] = {};  // 0: not a file below the root
    DIR* dirs[kMaxDirs] = {};
    Mapping maps[kMaxMaps] = {};
};

// The initial values are all constants, so the object is ready before any constructor runs. Hooked
// calls made early, while other libraries start up, can use it, and no later initialization wipes
// what they recorded.
Config config;

// Leaves out unchanged when the variable is not set, so the zeroed arrays read as empty strings. A
// longer value is cut to size - 1 characters, and the result is always terminated.
void copyEnv(const char* name, char* out, std::size_t size) {
    const char* value = getenv(name);
    if (!value) return;
    std::size_t n = strlen(value);
    if (n >= size) n = size - 1;
    memcpy(out, value, n);
    out[n] = '\0';
}

Config& cfg() {
    if (config.ready) return config;
    // Set before the settings are read, so that a hooked call reached from in here would return at
    // once instead of starting over.
    config.ready = true;
    copyEnv("WREN_FAULT_ROOT", config.root, sizeof config.root);
    config.rootLength = strlen(config.root);
    // belowRoot() looks at the character right after the root, which must be a slash or the end.
    // "/tmp/w/" therefore becomes "/tmp/w"; with the slash kept, "/tmp/w/a" would have an 'a'
    // there and not match.
    while (config.rootLength > 1 && config.root[config.rootLength - 1] == '/')
        config.root[--config.rootLength] = '\0';
    copyEnv("WREN_FAULT_LOG", config.log, sizeof config.log);
    // An unknown or missing name leaves kNoKind, which no hook passes to fails(), so nothing is
    // injected.
    if (const char* call = getenv("WREN_FAULT_CALL"))
        for (int k = 0; k < kKindCount; ++k)
            if (strcmp(call, kKindNames[k]) == 0) config.kind = static_cast<Kind>(k);
    if (const char* at = getenv("WREN_FAULT_AT")) config.at = strtol(at, nullptr, 10);
    if (const char* e = getenv("WREN_FAULT_ERRNO"))
        config.err = static_cast<int>(strtol(e, nullptr, 10));
    if (const char* p = getenv("WREN_FAULT_PERSIST")) config.persist = p[0] == '1';
    if (const char* a = getenv("WREN_FAULT_ARMED")) config.armed = a[0] != '0';
    if (const char* d = getenv("WREN_FAULT_DELAY_MS")) config.delayMs = strtol(d, nullptr, 10);
    return config;
}

template <typename F>
F real(const char* name) {
    // RTLD_NEXT skips this library and finds the definition that comes after it in the search
    // order; calling the function by its own name would end up in the hook again. The callers keep
    // the result in a static, so the lookup is done once per function.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Builds the line in a local buffer and writes it with raw system calls, because open, write and
// close would lead back into the hooks. Without a log name, or when the log cannot be opened, the
// fault still happens but leaves no line.
void logLine(const char* a, long n, char cls) {
    Config& c = cfg();
    if (!c.log[0]) return;
    char line[128];
    std::size_t len = 0;
    auto put = [&](const char* s) {
        while (*s && len < sizeof line - 1) line[len++] = *s++;
    };
    put("INJECTED ");
    put(a);
    put(" ");
    char digits[24];
    int d = 0;
    // Digits come out last first, 12 as '2' and '1', and the loop below reverses them. The do form
    // gives a zero its one digit.
    do {
        digits[d++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && d < 23);
    while (d > 0 && len < sizeof line - 1) line[len++] = digits[--d];
    // These three characters need no bounds check: the prefix takes 9, the longest name 8, a space
    // 1 and a long at most 19 digits, so the line ends at 40 of 128.
    line[len++] = ' ';
    line[len++] = cls;
    line[len++] = '\n';
    // O_APPEND puts each line at the current end of the log, so lines from several processes do
    // not overwrite each other.
    long fd = syscall(SYS_openat, AT_FDCWD, c.log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    syscall(SYS_write, fd, line, len);
    syscall(SYS_close, fd);
}

// Compares text only and resolves neither links nor "..". The kernel reports the current directory
// with links resolved, so the root must be given in that form for relative paths to match.
bool belowRoot(int dirfd, const char* path) {
    Config& c = cfg();
    if (!path || c.rootLength == 0) return false;
    char full[kPathMax];
    if (path[0] == '/') {
        std::size_t n = strlen(path);
        if (n >= sizeof full) return false;
        memcpy(full, path, n + 1);
    } else {
        // Relative paths here are relative to the current directory (the file layer never passes
        // a directory descriptor).
        if (dirfd != AT_FDCWD) return false;
        if (syscall(SYS_getcwd, full, sizeof full) < 0) return false;
        std::size_t n = strlen(full);
        std::size_t p = strlen(path);
        // Room is needed for the directory, a slash, the path and the NUL; a longer path counts as
        // outside the root.
        if (n + 1 + p >= sizeof full) return false;
        full[n] = '/';
        memcpy(full + n + 1, path, p + 1);
    }
    // A shared prefix is not enough: with root "/tmp/w", the file "/tmp/w/a" is below it, but
    // "/tmp/work/a" is not, because an 'o' follows the prefix.
    return strncmp(full, c.root, c.rootLength) == 0 &&
           (full[c.rootLength] == '\0' || full[c.rootLength] == '/');
}

// Counts a call on a file below the root; true when this one must fail (errno is then set).
bool fails(Kind kind, char cls) {
    Config& c = cfg();
    // Returns before counting, so call 1 is the first one made after arming.
    if (!c.armed) return false;
    long n =
        __atomic_add_fetch(&c.calls[kind], 1, __ATOMIC_RELAXED);  // loader threads read at once
    if (kind != c.kind || c.at <= 0) return false;
    // With WREN_FAULT_AT at 3, only call 3 passes this test; with persist set, calls 3, 4, 5 and
    // so on do.
    if (n != c.at && !(c.persist && n > c.at)) return false;
    logLine(kKindNames[kind], n, cls);
    // A delayed call is logged like a fault but returns false, so the hook goes on to make the
    // real call. 1500 ms is split into 1 second and 500,000,000 nanoseconds.
    if (c.delayMs > 0) {
        struct timespec wait = {c.delayMs / 1000, (c.delayMs % 1000) * 1000000L};
        syscall(SYS_nanosleep, &wait, nullptr);
        return false;
    }
    // Set last, because the system calls in logLine() may change errno.
    errno = c.err;
    return true;
}

// Returns 0 for -1 and for numbers beyond the table, which callers treat as a file that does not
// count.
char fdClass(int fd) {
    return fd >= 0 && fd < kMaxFds ? cfg().fdClass[fd] : 0;
}

void track(int fd, char cls) {
    if (fd >= 0 && fd < kMaxFds) cfg().fdClass[fd] = cls;
}

char openClass(int flags) {
    // Tested first, so that a folder opened for syncing gets its own class although its access
    // mode is read-only.
    if (flags & O_DIRECTORY) return 'd';
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) ? 'w' : 'r';
}

using OpenAtFn = int (*)(int, const char*, int, ...);

int hookedOpenAt(const char* realName, int dirfd, const char* path, int flags, mode_t mode) {
    const bool below = belowRoot(dirfd, path);
    const char cls = openClass(flags);
    // Decided before the real call, so a failed open neither creates nor truncates the file.
    if (below && fails(kOpen, cls)) return -1;
    static OpenAtFn realOpenAt = real<OpenAtFn>("openat");
    (void)realName;
    int fd = realOpenAt(dirfd, path, flags, mode);
    // Stored for files outside the root too, as 0: the kernel reuses descriptor numbers, and an
    // old class could remain if the earlier file was closed without passing through close() here.
    track(fd, below ? cls : 0);
    return fd;
}

mode_t modeArg(int flags, va_list args) {
    // The mode may be fetched only if the caller passed one; reading an absent argument is
    // undefined. O_TMPFILE consists of several bits, one shared with O_DIRECTORY, so the whole
    // mask is compared; a plain & would also match an ordinary directory open.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

bool fdFails(Kind kind, int fd) {
    const char cls = fdClass(fd);
    return cls && fails(kind, cls);
}

bool pathFails(Kind kind, const char* path) {
    // Calls that take a path have no descriptor class, so they are logged as 'w', even a stat.
    return belowRoot(AT_FDCWD, path) && fails(kind, 'w');
}

}  // namespace

extern "C" {

void wren_fault_arm() {
    // The counters are not reset. After two counted calls, a disarm and a new arm, the next call
    // is number 3.
    cfg().armed = true;
}

void wren_fault_disarm() {
    cfg().armed = false;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArg(flags, args);
    va_end(args);
    return hookedOpenAt("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArg(flags, args);
    va_end(args);
    return hookedOpenAt("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArg(flags, args);
    va_end(args);
    return hookedOpenAt("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArg(flags, args);
    va_end(args);
    return hookedOpenAt("openat64", dirfd, path, flags, mode);
}

// The _FORTIFY_SOURCE forms of a two-argument open.
int __open_2(const char* path, int flags) {
    return hookedOpenAt("open", AT_FDCWD, path, flags, 0);
}
int __open64_2(const char* path, int flags) {
    return hookedOpenAt("open", AT_FDCWD, path, flags, 0);
}

ssize_t read(int fd, void* buf, size_t count) {
    if (fdFails(kRead, fd)) return -1;
    static auto realRead = real<ssize_t (*)(int, void*, size_t)>("read");
    return realRead(fd, buf, count);
}

ssize_t __read_chk(int fd, void* buf, size_t count, size_t) {
    // Goes through the hooked read(), so a fortified read is counted once, like a plain one.
    return read(fd, buf, count);
}

// Reads at an offset count as reads.
ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    if (fdFails(kRead, fd)) return -1;
    static auto realPread = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return realPread(fd, buf, count, offset);
}

ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
    if (fdFails(kRead, fd)) return -1;
    static auto realPread64 = real<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    return realPread64(fd, buf, count, offset);
}

ssize_t write(int fd, const void* buf, size_t count) {
    if (fdFails(kWrite, fd)) return -1;
    static auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
    return realWrite(fd, buf, count);
}

int fsync(int fd) {
    if (fdFails(kFsync, fd)) return -1;
    static auto realFsync = real<int (*)(int)>("fsync");
    return realFsync(fd);
}

int fdatasync(int fd) {
    // Shares the counter of fsync: an fsync followed by an fdatasync makes calls 1 and 2 of the
    // same kind.
    if (fdFails(kFsync, fd)) return -1;
    static auto realFdatasync = real<int (*)(int)>("fdatasync");
    return realFdatasync(fd);
}

// The descriptor is released even when close reports an error, as the kernel does.
int close(int fd) {
    // Has to be asked before track() below clears the class that it depends on.
    const bool failing = fdFails(kClose, fd);
    const int savedErrno = errno;
    // Cleared before the real close: once the number is free, another thread may open a file on
    // it, and clearing later would wipe the class of that new file.
    track(fd, 0);
    static auto realClose = real<int (*)(int)>("close");
    int result = realClose(fd);
    if (failing) {
        // The real close may have changed errno, so the injected value is put back.
        errno = savedErrno;
        return -1;
    }
    return result;
}

int rename(const char* from, const char* to) {
    // One end below the root is enough, and a rename with both ends there still counts once. The
    // three rename forms share a counter.
    if ((belowRoot(AT_FDCWD, from) || belowRoot(AT_FDCWD, to)) && fails(kRename, 'w')) return -1;
    static auto realRename = real<int (*)(const char*, const char*)>("rename");
    return realRename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if ((belowRoot(fromDir, from) || belowRoot(toDir, to)) && fails(kRename, 'w')) return -1;
    static auto realRenameat = real<int (*)(int, const char*, int, const char*)>("renameat");
    return realRenameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if ((belowRoot(fromDir, from) || belowRoot(toDir, to)) && fails(kRename, 'w')) return -1;
    static auto realRenameat2 =
        real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return realRenameat2(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    if (pathFails(kUnlink, path)) return -1;
    static auto realUnlink = real<int (*)(const char*)>("unlink");
    return realUnlink(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    // Also counts the removal of a directory, which unlinkat does with AT_REMOVEDIR.
    if (belowRoot(dirfd, path) && fails(kUnlink, 'w')) return -1;
    static auto realUnlinkat = real<int (*)(int, const char*, int)>("unlinkat");
    return realUnlinkat(dirfd, path, flags);
}

int stat(const char* path, struct stat* st) {
    if (pathFails(kStat, path)) return -1;
    static auto realStat = real<int (*)(const char*, struct stat*)>("stat");
    return realStat(path, st);
}

int lstat(const char* path, struct stat* st) {
    if (pathFails(kLstat, path)) return -1;
    static auto realLstat = real<int (*)(const char*, struct stat*)>("lstat");
    return realLstat(path, st);
}

int fstat(int fd, struct stat* st) {
    if (fdFails(kFstat, fd)) return -1;
    static auto realFstat = real<int (*)(int, struct stat*)>("fstat");
    return realFstat(fd, st);
}

int access(const char* path, int mode) {
    if (pathFails(kAccess, path)) return -1;
    static auto realAccess = real<int (*)(const char*, int)>("access");
    return realAccess(path, mode);
}

int faccessat(int dirfd, const char* path, int mode, int flags) {
    if (belowRoot(dirfd, path) && fails(kAccess, 'w')) return -1;
    static auto realFaccessat = real<int (*)(int, const char*, int, int)>("faccessat");
    return realFaccessat(dirfd, path, mode, flags);
}

ssize_t readlink(const char* path, char* buf, size_t size) {
    if (pathFails(kReadlink, path)) return -1;
    static auto realReadlink = real<ssize_t (*)(const char*, char*, size_t)>("readlink");
    return realReadlink(path, buf, size);
}

int fchmod(int fd, mode_t mode) {
    if (fdFails(kFchmod, fd)) return -1;
    static auto realFchmod = real<int (*)(int, mode_t)>("fchmod");
    return realFchmod(fd, mode);
}

DIR* opendir(const char* path) {
    const bool below = belowRoot(AT_FDCWD, path);
    if (below && fails(kOpendir, 'w')) return nullptr;
    static auto realOpendir = real<DIR* (*)(const char*)>("opendir");
    DIR* dir = realOpendir(path);
    if (dir && below)
        for (DIR*& slot : cfg().dirs)
            if (!slot) {
                // Takes the first free slot. With all 64 in use the stream works as usual, but its
                // readdir calls are not counted.
                slot = dir;
                break;
            }
    return dir;
}

bool trackedDir(DIR* dir) {
    for (DIR* slot : cfg().dirs)
        if (dir && slot == dir) return true;
    return false;
}

struct dirent* readdir(DIR* dir) {
    // A null result means both end of directory and error; only the errno set by fails() tells the
    // caller which.
    if (trackedDir(dir) && fails(kReaddir, 'w')) return nullptr;
    static auto realReaddir = real<struct dirent* (*)(DIR*)>("readdir");
    return realReaddir(dir);
}

int closedir(DIR* dir) {
    for (DIR*& slot : cfg().dirs)
        if (slot == dir) slot = nullptr;
    static auto realClosedir = real<int (*)(DIR*)>("closedir");
    return realClosedir(dir);
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    // Anonymous mappings pass -1 and get class 0, so memory allocation is neither counted nor
    // failed.
    const char cls = fdClass(fd);
    if (cls && fails(kMmap, cls)) return MAP_FAILED;
    static auto realMmap = real<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
    void* p = realMmap(addr, length, prot, flags, fd, offset);
    if (p != MAP_FAILED && cls)
        for (Mapping& m : cfg().maps)
            if (!m.start) {
                // Remembered because madvise receives only an address, with no descriptor to tell
                // which file it belongs to.
                m = Mapping{static_cast<char*>(p), length};
                break;
            }
    return p;
}

int munmap(void* addr, size_t length) {
    for (Mapping& m : cfg().maps)
        if (m.start == addr) m = Mapping{};
    static auto realMunmap = real<int (*)(void*, size_t)>("munmap");
    return realMunmap(addr, length);
}

int madvise(void* addr, size_t length, int advice) {
    bool mapped = false;
    for (const Mapping& m : cfg().maps)
        if (m.start && static_cast<char*>(addr) >= m.start &&
            static_cast<char*>(addr) < m.start + m.length)
            mapped = true;
    if (mapped && fails(kMadvise, 'r')) return -1;
    static auto realMadvise = real<int (*)(void*, size_t, int)>("madvise");
    return realMadvise(addr, length, advice);
}

}  // extern "C"
