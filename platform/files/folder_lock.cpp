#include "platform/files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/files/path_parts.h"
#include "platform/files/replace_target.h"
#include "platform/files/result_code.h"

namespace files {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{5};

// The folders this process holds, with their descriptors: flock conflicts between two opens of
// one folder even in one process, so a nested lock shares the first one.
struct HeldFolder {
    dev_t device;
    ino_t inode;
    int fd;
    int holders;
};

std::vector<HeldFolder>& heldFolders() {
    static std::vector<HeldFolder> held;
    return held;
}

HeldFolder* findHeld(dev_t device, ino_t inode) {
    for (HeldFolder& h : heldFolders())
        if (h.device == device && h.inode == inode) return &h;
    return nullptr;
}

// Opened to read, not as a directory: flock needs a descriptor of the folder itself, and a
// folder that may not be read cannot be locked at all.
int openFolder(const std::string& folder, struct stat& st) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool tryLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

FolderLock::FolderLock(const std::string& path, std::chrono::milliseconds wait) {
    std::string target;
    if (finalTargetPath(path, target) != kOk) return;
    struct stat st {};
    const int fd = openFolder(directoryOf(target), st);
    if (fd < 0) return;
    if (HeldFolder* held = findHeld(st.st_dev, st.st_ino)) {
        ::close(fd);
        ++held->holders;
    } else {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        bool locked = tryLock(fd);
        while (!locked && errno == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kRetryEvery);
            locked = tryLock(fd);
        }
        if (!locked) {
            // A file system without flock (some network mounts) cannot lock: go on as without.
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            state_ = busy ? State::Busy : State::Unlockable;
            return;
        }
        heldFolders().push_back({st.st_dev, st.st_ino, fd, 1});
    }
    state_ = State::Held;
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

FolderLock::~FolderLock() {
    if (state_ != State::Held) return;
    std::vector<HeldFolder>& held = heldFolders();
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->device != device_ || it->inode != inode_) continue;
        if (--it->holders == 0) {
            // Closing the only descriptor of this open lets go of the lock.
            ::close(it->fd);
            held.erase(it);
        }
        return;
    }
}

}  // namespace files
