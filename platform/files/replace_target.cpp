#include "platform/files/replace_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <random>

#include "platform/files/pending_temp_files.h"
#include "platform/files/result_code.h"
#include "platform/files/sys_calls.h"

namespace files {
namespace {

constexpr int kMaxSymlinkDepth = 40;
constexpr int kTempSuffixLength = 6;
constexpr std::time_t kStaleAfterSeconds = 60;

std::string dirName(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir == ".") return name;
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// A file-size limit must give an error (101), not kill the program in the middle of a save.
void ignoreFileSizeSignal() {
    static const bool done = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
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
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = sysCalls().readlink(finalPath.c_str(), link.data(), link.size());
        if (n < 0) return codeFromErrno(errno, Access::Write, finalPath);
        link.resize(static_cast<std::size_t>(n));
        finalPath =
            (!link.empty() && link.front() == '/') ? link : joinPath(dirName(finalPath), link);
    }
    return codeFromErrno(ELOOP, Access::Write, path);
}

// Temporary files of a killed run are removed once they are old enough that no save can still own
// them.
void removeStaleTempFiles(const std::string& dir, const std::string& prefix) {
    DIR* d = sysCalls().opendir(dir.c_str());
    if (!d) return;
    const std::time_t now = std::time(nullptr);
    while (struct dirent* entry = sysCalls().readdir(d)) {
        std::string name = entry->d_name;
        if (name.size() != prefix.size() + kTempSuffixLength ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string full = joinPath(dir, name);
        struct stat st {};
        if (sysCalls().lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime > kStaleAfterSeconds)
            sysCalls().unlink(full.c_str());
    }
    sysCalls().closedir(d);
}

std::string randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 engine(
        static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(getpid()) << 32));
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string s(kTempSuffixLength, 'x');
    for (char& c : s) c = kChars[pick(engine)];
    return s;
}

int openInPlace(ReplaceTarget& target) {
    int fd = sysCalls().open(target.finalPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return codeFromErrno(errno, Access::Write, target.finalPath);
    target.fd = fd;
    target.tempPath.clear();
    return kOk;
}

int syncDirectory(const std::string& dir) {
    int fd = sysCalls().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return codeFromErrno(errno, Access::Write, dir);
    int code = kOk;
    // Some file systems cannot sync a directory; that is not a failed save.
    if (sysCalls().fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        code = codeFromErrno(errno, Access::Write);
    sysCalls().close(fd);
    return code;
}

}  // namespace

std::string tempNamePrefix(const std::string& base) {
    return "." + base + ".wren-tmp-";
}

int openReplaceTarget(const std::string& path, ReplaceTarget& target) {
    ignoreFileSizeSignal();
    target = ReplaceTarget{};
    if (int code = followSymlinks(path, target.finalPath); code != kOk) return code;

    bool exists = false;
    mode_t keptMode = 0;
    struct stat st {};
    if (sysCalls().stat(target.finalPath.c_str(), &st) == 0) {
        exists = true;
        if (S_ISDIR(st.st_mode)) return kAccessDenied;
        if (!S_ISREG(st.st_mode)) return openInPlace(target);
        // A rename would replace a read-only file; an in-place write would be refused, and so is
        // this.
        if (sysCalls().access(target.finalPath.c_str(), W_OK) != 0)
            return codeFromErrno(errno, Access::Write, target.finalPath);
        keptMode = st.st_mode & 0777;
    } else if (errno != ENOENT) {
        return codeFromErrno(errno, Access::Write, target.finalPath);
    }

    const std::string dir = dirName(target.finalPath);
    const std::string prefix = tempNamePrefix(baseName(target.finalPath));
    removeStaleTempFiles(dir, prefix);

    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = joinPath(dir, prefix + randomSuffix());
        int fd = sysCalls().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return codeFromErrno(errno, Access::Write, temp);
        }
        if (exists)
            sysCalls().fchmod(fd, keptMode);  // best effort: some file systems have fixed modes
        target.fd = fd;
        target.tempPath = std::move(temp);
        registerPendingTemp(target.tempPath);
        return kOk;
    }
    return codeFromErrno(EEXIST, Access::Write);
}

int commitReplaceTarget(ReplaceTarget& target) {
    if (target.fd < 0) return kFileNotOpen;
    if (target.tempPath.empty()) {
        int fd = target.fd;
        target.fd = -1;
        if (sysCalls().close(fd) != 0) return codeFromErrno(errno, Access::Write);
        return kOk;
    }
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
    return syncDirectory(dirName(target.finalPath));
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
