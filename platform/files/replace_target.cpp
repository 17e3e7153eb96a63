#include "platform/files/replace_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <random>

#include "platform/files/path_parts.h"
#include "platform/files/pending_temp_files.h"
#include "platform/files/result_code.h"
#include "platform/files/sys_calls.h"

namespace files {
namespace {

constexpr int kMaxSymlinkDepth = 40;
constexpr int kTempSuffixLength = 6;
constexpr int kFixedTempNames = 4;
constexpr int kRandomTempNames = 100;
constexpr std::time_t kStaleAfterSeconds = 60;

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir == ".") return name;
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// A file-size limit or a reader that went away must give an error (101), not kill the program in
// the middle of a save.
void ignoreWriteSignals() {
    static const bool done = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

// The kernel's rule for links in sticky folders that others may write: such a link is followed
// only when it belongs to the one who follows it or to the folder's owner. Otherwise another user
// could point a planted name at any of the victim's files.
bool mayFollow(const std::string& linkPath, const struct stat& link) {
    if (link.st_uid == geteuid()) return true;
    struct stat dir {};
    if (sysCalls().stat(directoryOf(linkPath).c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link.st_uid == dir.st_uid;
}

// Follows symlinks to the file that is finally written; a dangling link gives the path it points
// to.
int followSymlinks(const std::string& path, std::string& finalPath) {
    finalPath = path;
    for (int depth = 0; depth < kMaxSymlinkDepth; ++depth) {
        struct stat st {};
        if (sysCalls().lstat(finalPath.c_str(), &st) != 0) {
            if (errno == ENOENT) return kOk;
            return codeFromErrno(errno, Access::Write, finalPath);
        }
        if (!S_ISLNK(st.st_mode)) return kOk;
        if (!mayFollow(finalPath, st)) return kAccessDenied;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = sysCalls().readlink(finalPath.c_str(), link.data(), link.size());
        if (n < 0) return codeFromErrno(errno, Access::Write, finalPath);
        link.resize(static_cast<std::size_t>(n));
        finalPath =
            (!link.empty() && link.front() == '/') ? link : joinPath(directoryOf(finalPath), link);
    }
    return codeFromErrno(ELOOP, Access::Write, path);
}

bool isStale(const std::string& path) {
    struct stat st {};
    return sysCalls().lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           std::time(nullptr) - st.st_mtime > kStaleAfterSeconds;
}

// Every temporary file of this target that no save can still own. Lists the whole folder, so it
// runs only when all the fixed names are taken.
void removeStaleTempFiles(const std::string& dir, const std::string& prefix) {
    DIR* d = sysCalls().opendir(dir.c_str());
    if (!d) return;
    while (struct dirent* entry = sysCalls().readdir(d)) {
        std::string name = entry->d_name;
        if (name.size() != prefix.size() + kTempSuffixLength ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string full = joinPath(dir, name);
        if (isStale(full)) sysCalls().unlink(full.c_str());
    }
    sysCalls().closedir(d);
}

std::string randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator a thread: two saves may run at once.
    static thread_local std::mt19937_64 engine(
        static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(getpid()) << 32));
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string s(kTempSuffixLength, 'x');
    for (char& c : s) c = kChars[pick(engine)];
    return s;
}

int createExclusive(const std::string& path, mode_t mode) {
    return sysCalls().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

// Creates the temporary file, never wider than `mode`. A save tries a few fixed names first and
// removes what a killed save left under the others once it is stale, so debris is cleared without
// reading the folder; only when every fixed name is taken is the folder swept, and random names
// used. Returns the descriptor, or -1 with errno set.
int createTempFile(const std::string& dir, const std::string& base, mode_t mode,
                   std::string& path) {
    int fd = -1;
    int slot = 0;
    for (; slot < kFixedTempNames; ++slot) {
        path = joinPath(dir, tempFileName(base, slot));
        fd = createExclusive(path, mode);
        // What the staleness check and the removal set errno to is not the create's answer: a name
        // that another save has just renamed away is gone by the time it is looked at (ENOENT).
        int err = fd < 0 ? errno : 0;
        if (fd < 0 && err == EEXIST && isStale(path) && sysCalls().unlink(path.c_str()) == 0) {
            fd = createExclusive(path, mode);
            err = fd < 0 ? errno : 0;
        }
        if (fd >= 0) break;
        if (err != EEXIST) {
            errno = err;
            return -1;
        }
    }
    if (fd >= 0) {
        for (int other = slot + 1; other < kFixedTempNames; ++other) {
            const std::string name = joinPath(dir, tempFileName(base, other));
            if (isStale(name)) sysCalls().unlink(name.c_str());
        }
        return fd;
    }
    removeStaleTempFiles(dir, tempNamePrefix(base));
    for (int attempt = 0; attempt < kRandomTempNames; ++attempt) {
        path = joinPath(dir, tempNamePrefix(base) + randomSuffix());
        fd = createExclusive(path, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The old owner, had they read and write access before, keeps it through the new file's group or
// others bits even though the file is no longer theirs.
bool ownerLockedOut(const struct stat& old, const struct stat& now) {
    if (now.st_uid == old.st_uid || (old.st_mode & 0600) != 0600) return false;
    if ((now.st_mode & 0006) == 0006) return false;
    return !(now.st_gid == old.st_gid && (now.st_mode & 0060) == 0060);
}

// Gives the temporary file the target's owner and group where that is permitted (root; a group
// the user is in), then exactly the target's permission bits. A file that would take the owner's
// own file away from them is refused.
int keepOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (sysCalls().fstat(fd, &now) != 0) return codeFromErrno(errno, Access::Write);
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (sysCalls().fchown(fd, old.st_uid, old.st_gid) == 0) {
            now.st_uid = old.st_uid;
            now.st_gid = old.st_gid;
        } else if (now.st_gid != old.st_gid &&
                   sysCalls().fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) {
            now.st_gid = old.st_gid;
        }
    }
    const mode_t kept = old.st_mode & 0777;
    if (sysCalls().fchmod(fd, kept) != 0) {
        const int err = errno;
        // A file system with fixed modes refuses every change; bits that are already right are
        // not a failure.
        if (sysCalls().fstat(fd, &now) != 0 || (now.st_mode & 0777) != kept)
            return codeFromErrno(err, Access::Write);
    }
    now.st_mode = (now.st_mode & ~mode_t{0777}) | kept;
    return ownerLockedOut(old, now) ? kAccessDenied : kOk;
}

// Opens the target itself, without waiting for a reader: a FIFO that nobody reads is a failure to
// create (ENXIO), not a hang.
int openInPlace(ReplaceTarget& target) {
    int fd =
        sysCalls().open(target.finalPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) return codeFromErrno(errno, Access::Write, target.finalPath);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct stat st {};
    const bool regular = sysCalls().fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    target.fd = fd;
    target.tempPath.clear();
    target.inPlaceRegular = regular;
    return kOk;
}

int syncDirectory(const std::string& dir) {
    int fd = sysCalls().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // A folder one may write but not list (mode 0311) cannot be opened to be synced; the rename
    // that replaced the file has been made all the same, so the save did not fail.
    if (fd < 0 && (errno == EACCES || errno == EPERM)) return kOk;
    if (fd < 0) return codeFromErrno(errno, Access::Write, dir);
    int code = kOk;
    // Some file systems cannot sync a directory; that is not a failed save.
    if (sysCalls().fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        code = codeFromErrno(errno, Access::Write);
    sysCalls().close(fd);
    return code;
}

int closeInPlace(ReplaceTarget& target) {
    int code = kOk;
    // The new bytes went over the old ones, so a failed write leaves the old file whole as far
    // as it was not overwritten; only now is the rest cut off. A failed fsync is never retried.
    if (target.inPlaceRegular) {
        if (sysCalls().ftruncate(target.fd, static_cast<off_t>(target.bytesWritten)) != 0 ||
            sysCalls().fsync(target.fd) != 0)
            code = codeFromErrno(errno, Access::Write);
    }
    const int fd = target.fd;
    target.fd = -1;
    if (sysCalls().close(fd) != 0 && code == kOk) code = codeFromErrno(errno, Access::Write);
    return code;
}

}  // namespace

ResultCode finalTargetPath(const std::string& path, std::string& finalPath) {
    return followSymlinks(path, finalPath);
}

std::string tempNamePrefix(const std::string& base) {
    return "." + base + ".wren-tmp-";
}

std::string tempFileName(const std::string& base, int slot) {
    std::string suffix = "slot" + std::to_string(slot / 10 % 10) + std::to_string(slot % 10);
    return tempNamePrefix(base) + suffix;
}

ResultCode openReplaceTarget(const std::string& path, ReplaceTarget& target) {
    ignoreWriteSignals();
    target = ReplaceTarget{};
    if (int code = followSymlinks(path, target.finalPath); code != kOk) return code;

    bool exists = false;
    struct stat old {};
    if (sysCalls().stat(target.finalPath.c_str(), &old) == 0) {
        exists = true;
        if (S_ISDIR(old.st_mode)) return kAccessDenied;
        if (!S_ISREG(old.st_mode)) return openInPlace(target);
        // A rename would replace a read-only file; an in-place write would be refused, and so is
        // this.
        if (sysCalls().access(target.finalPath.c_str(), W_OK) != 0)
            return codeFromErrno(errno, Access::Write, target.finalPath);
    } else if (errno != ENOENT) {
        return codeFromErrno(errno, Access::Write, target.finalPath);
    }

    const std::string dir = directoryOf(target.finalPath);
    std::string temp;
    const int fd =
        createTempFile(dir, nameOf(target.finalPath), exists ? (old.st_mode & 0777) : 0666, temp);
    if (fd < 0) {
        const int err = errno;
        // The folder is closed to us but the file is not: the save can still be made, in place.
        if (exists && (err == EACCES || err == EPERM) && sysCalls().access(dir.c_str(), W_OK) != 0)
            return openInPlace(target);
        return codeFromErrno(err, Access::Write, temp);
    }
    target.fd = fd;
    target.tempPath = std::move(temp);
    registerPendingTemp(target.tempPath);
    if (exists) {
        if (int code = keepOwnerAndMode(fd, old); code != kOk) {
            abandonReplaceTarget(target);
            return code;
        }
    }
    return kOk;
}

ResultCode commitReplaceTarget(ReplaceTarget& target) {
    if (target.fd < 0) return kFileNotOpen;
    if (target.tempPath.empty()) return closeInPlace(target);
    // Never retry a failed fsync: the kernel may already have dropped the dirty pages.
    if (sysCalls().fsync(target.fd) != 0) {
        int code = codeFromErrno(errno, Access::Write);
        abandonReplaceTarget(target);
        return code;
    }
    int fd = target.fd;
    target.fd = -1;
    if (sysCalls().close(fd) != 0) {
        int code = codeFromErrno(errno, Access::Write);
        abandonReplaceTarget(target);
        return code;
    }
    if (sysCalls().rename(target.tempPath.c_str(), target.finalPath.c_str()) != 0) {
        int code = codeFromErrno(errno, Access::Write, target.finalPath);
        abandonReplaceTarget(target);
        return code;
    }
    forgetPendingTemp(target.tempPath);
    target.tempPath.clear();
    target.replaced = true;
    return syncDirectory(directoryOf(target.finalPath));
}

void abandonReplaceTarget(ReplaceTarget& target) {
    if (target.fd >= 0) sysCalls().close(target.fd);
    target.fd = -1;
    if (!target.tempPath.empty()) {
        sysCalls().unlink(target.tempPath.c_str());
        forgetPendingTemp(target.tempPath);
    }
    target.tempPath.clear();
}

}  // namespace files
