/*
 * Keeps a round memory on disk: picks and creates its folder, names the file after a hash of the
 * database's path, and loads and saves it in the form that encodeRoundMemory and decodeRoundMemory
 * define. RoundMemoryLock guards it between processes through a file beside it. Neither
 * loadRoundMemory nor saveRoundMemory takes that lock, so a caller that loads, records a pick and
 * saves must hold it across all three, or another process's pick can be lost.
 */
#include "sigdata/round_memory_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/files/result_code.h"
#include "platform/files/sys_calls.h"
#include "platform/files/text_file.h"
#include "sigdata/sig_hash.h"

namespace sigdata {
namespace {

// Room for a round over a database of 16 million sigs; a longer file is not a memory.
constexpr std::size_t kMaxMemoryBytes = 8u * (16u << 20) + 8192;

// An unset, empty or relative value is passed over, so the folder never depends on the current
// directory.
bool usable(const char* value) {
    return value && value[0] == '/';
}

}  // namespace

std::string roundMemoryFolder(const char* xdgStateHome, const char* home) {
    if (usable(xdgStateHome)) return std::string(xdgStateHome) + "/wren";
    if (usable(home)) return std::string(home) + "/.local/state/wren";
    return {};
}

files::ResultCode makeRoundMemoryFolder(const std::string& folder, std::string& failedAt) {
    // Most runs find it there: one call.
    struct stat found{};
    if (files::sysCalls().stat(folder.c_str(), &found) == 0 && S_ISDIR(found.st_mode)) return 0;
    // Each folder from the top down; one that exists is fine when it is a folder (or a link to
    // one).
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        // For /home/u/state this stops at /home, /home/u and /home/u/state; starting at 1 skips
        // the root's own slash.
        if (end != folder.size() && folder[end] != '/') continue;
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        const int err = errno;
        struct stat st{};
        if (err == EEXIST && files::sysCalls().stat(part.c_str(), &st) == 0 &&
            S_ISDIR(st.st_mode))
            continue;
        failedAt = part;
        // EEXIST here means that something other than a folder has the name, which ENOTDIR says
        // more plainly.
        return err == EEXIST ? ENOTDIR : err;
    }
    return 0;
}

// The name takes 10 characters plus 16 hex digits, whatever the path's length. Two paths with the
// same hash would share a file; the path stored inside it then makes the load report Foreign.
std::string roundMemoryFileName(std::string_view databaseRealPath) {
    char name[40];
    std::snprintf(name, sizeof name, "no-repeat-%016llx",
                  static_cast<unsigned long long>(sigHash(databaseRealPath)));
    return name;
}

RoundMemoryLock::~RoundMemoryLock() {
    unlock();
}

void RoundMemoryLock::unlock() {
    if (fd_ >= 0) files::sysCalls().close(fd_);  // closing drops the lock
    fd_ = -1;
}

RoundMemoryLock::Outcome RoundMemoryLock::lock(const std::string& memoryPath,
                                               std::chrono::milliseconds patience, int& error) {
    // A lock still held from an earlier call has to go first: flock treats a second open of the
    // same file as a rival, so this object would wait for itself.
    unlock();
    error = 0;
    const std::string path = memoryPath + ".lock";
    // O_NOFOLLOW refuses a symbolic link at this name, and O_NONBLOCK keeps the open from hanging
    // on a special file before the type check below.
    const int fd = files::sysCalls().open(
        path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return Outcome::Failed;
    }
    struct stat st{};
    if (files::sysCalls().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        files::sysCalls().close(fd);
        return Outcome::Failed;
    }
    // Polled rather than waited for, so that a holder that hangs costs at most `patience`.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    // The pauses run 200, 400, 800 microseconds and so on up to 10 milliseconds. The lock is tried
    // before the clock is looked at, so a patience of 0 still gets one attempt.
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Outcome::Locked;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
            files::sysCalls().close(fd);
            return Outcome::Failed;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            files::sysCalls().close(fd);
            return Outcome::Busy;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
}

RoundMemoryLoad loadRoundMemory(const std::string& memoryPath, std::string_view databasePath,
                                RoundMemory& memory) {
    using Kind = RoundMemoryLoad::Kind;
    memory = RoundMemory{std::string(databasePath), {}, false, 0};
    const files::SysCalls& sys = files::sysCalls();
    const int fd =
        sys.open(memoryPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT) return {Kind::Missing};
        if (errno == ELOOP) return {Kind::NotRegular};
        // MemoryBytes::Valid only fills the field here; describe looks at `bytes` for Kind::Bad
        // alone.
        return {Kind::Unreadable, MemoryBytes::Valid, errno};
    }
    struct stat st{};
    if (sys.fstat(fd, &st) != 0) {
        const int err = errno;
        sys.close(fd);
        return {Kind::Unreadable, MemoryBytes::Valid, err};
    }
    if (!S_ISREG(st.st_mode)) {
        sys.close(fd);
        return {Kind::NotRegular};
    }
    if (static_cast<std::size_t>(st.st_size) > kMaxMemoryBytes) {
        sys.close(fd);
        return {Kind::Bad, MemoryBytes::Corrupt};
    }
    // Read to the end, whatever the size said: the file may have shrunk or grown meanwhile.
    std::string bytes;
    // The spare byte lets a file of unchanged size reach its end without growing the buffer: 74
    // bytes go into 75, and the next read, asking for 1, returns 0.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) {
            // The buffer stops growing at one byte over the limit; filling that byte proves the
            // file too long, and the length check after the loop rejects it.
            if (bytes.size() > kMaxMemoryBytes) break;
            bytes.resize(std::min(bytes.size() * 2, kMaxMemoryBytes + 1));
        }
        const ssize_t n = sys.read(fd, bytes.data() + length, bytes.size() - length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            sys.close(fd);
            return {Kind::Unreadable, MemoryBytes::Valid, err};
        }
        if (n == 0) break;
        length += static_cast<std::size_t>(n);
    }
    sys.close(fd);
    if (length > kMaxMemoryBytes) return {Kind::Bad, MemoryBytes::Corrupt};
    bytes.resize(length);
    const MemoryBytes what = decodeRoundMemory(bytes, databasePath, memory);
    if (what != MemoryBytes::Valid) return {Kind::Bad, what};
    return {Kind::Loaded};
}

std::string describe(const RoundMemoryLoad& load) {
    using Kind = RoundMemoryLoad::Kind;
    switch (load.kind) {
        case Kind::Loaded:
            return "was read";
        case Kind::Missing:
            return "does not exist yet";
        case Kind::NotRegular:
            return "is not a regular file";
        case Kind::Unreadable:
            return std::string("cannot be read (") + std::strerror(load.error) + ")";
        case Kind::Bad:
            return std::string(describe(load.bytes));
    }
    return {};
}

files::ResultCode saveRoundMemory(const std::string& memoryPath, const RoundMemory& memory) {
    // lstat looks at the name itself, so a symbolic link or a fifo there is removed rather than
    // written through. A folder is not unlinked, and a failed lstat, as when no memory exists yet,
    // goes straight on to the write.
    struct stat st{};
    if (files::sysCalls().lstat(memoryPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISDIR(st.st_mode) && files::sysCalls().unlink(memoryPath.c_str()) != 0)
        return files::codeFromErrno(errno, files::Access::Write, memoryPath);
    files::TextFile file;
    file.assign(memoryPath);
    int code = file.rewrite();
    if (code == 0) code = file.write(encodeRoundMemory(memory));
    // The save counts as done only when close returns 0 too; after an earlier failure the file is
    // abandoned and the first code is kept.
    if (code == 0) return file.close();
    file.abandon();
    return code;
}

}  // namespace sigdata
