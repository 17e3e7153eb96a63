#include "platform/files/file_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/result_code.h"
#include "platform/files/run_time_stop.h"
#include "platform/files/sys_calls.h"

namespace files {
namespace {

constexpr std::size_t kMinCapacity = 64u << 10;
// A big file is read in pieces of this size, so that the caller is heard from between them.
constexpr std::size_t kReadPiece = 8u << 20;

// Large blocks are aligned to a huge page so the kernel can back them with few page faults.
char* allocateBlock(std::size_t size) {
    void* p = nullptr;
    if (size >= kHugePage) {
        const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, rounded);
        if (p) sysCalls().madvise(p, rounded, MADV_HUGEPAGE);
    } else {
        p = std::malloc(size);
    }
    if (!p) throw outOfMemoryStop();
    return static_cast<char*>(p);
}

}  // namespace

// The descriptor is only read: its close loses nothing, so the code of closing one the caller has
// not closed itself (before the next use, or at the end) is not wanted.
FileImage::~FileImage() {
    static_cast<void>(close());
    release();
}

void FileImage::release() {
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

ResultCode FileImage::open(const std::string& path) {
    static_cast<void>(close());
    release();
    if (path.empty()) return kFileNotAssigned;
    int fd = openForReading(path);
    if (fd < 0) return codeFromErrno(errno, Access::Read, path);
    return adopt(fd);
}

ResultCode FileImage::openRegularFile(const std::string& path) {
    static_cast<void>(close());
    release();
    if (path.empty()) return kFileNotAssigned;
    // Told before the open where possible: opening a device or a socket may itself do something.
    struct stat st {};
    if (sysCalls().stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kAccessDenied;
    if (const int code = open(path); code != kOk) return code;
    if (!regular_) {
        static_cast<void>(close());
        return kAccessDenied;
    }
    return kOk;
}

ResultCode FileImage::adopt(int fd) {
    static_cast<void>(close());
    release();
    struct stat st {};
    if (sysCalls().fstat(fd, &st) != 0) {
        int code = codeFromErrno(errno, Access::Read);
        sysCalls().close(fd);
        return code;
    }
    if (S_ISDIR(st.st_mode)) {
        sysCalls().close(fd);
        return kAccessDenied;
    }
    fd_ = fd;
    stamp_ = stampOf(st);
    regular_ = S_ISREG(st.st_mode);
    sizeHint_ = regular_ && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    return kOk;
}

void FileImage::grow(std::size_t minCapacity) {
    std::size_t capacity = capacity_ ? capacity_ * 2 : kMinCapacity;
    if (capacity < minCapacity) capacity = minCapacity;
    char* block = allocateBlock(capacity);
    if (size_) std::memcpy(block, data_, size_);
    std::free(data_);
    data_ = block;
    capacity_ = capacity;
}

ResultCode FileImage::readRest(const std::function<void()>& betweenReads) {
    if (fd_ < 0) return kFileNotOpen;
    // A file that grows while it is read (another program appending) has an end all the same.
    if (regular_) {
        if (!data_) grow(sizeHint_ + 1);  // a NUL after the data fits, for free
        while (size_ < sizeHint_) {
            if (betweenReads && size_ > 0) betweenReads();
            const std::size_t piece = std::min(sizeHint_ - size_, kReadPiece);
            ssize_t n = sysCalls().read(fd_, data_ + size_, piece);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return codeFromErrno(errno, Access::Read);
            if (n == 0) return kOk;  // it shrank
            size_ += static_cast<std::size_t>(n);
        }
        return kOk;
    }
    if (!data_) grow(kMinCapacity);
    for (;;) {
        if (size_ == capacity_) grow(capacity_ + 1);
        ssize_t n = sysCalls().read(fd_, data_ + size_, capacity_ - size_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return codeFromErrno(errno, Access::Read);
        if (n == 0) return kOk;
        size_ += static_cast<std::size_t>(n);
    }
}

char* FileImage::prepareFill() {
    if (!data_) grow(sizeHint_ + 1);
    return data_;
}

ResultCode FileImage::filled(std::size_t bytes) {
    if (::lseek(fd_, static_cast<off_t>(bytes), SEEK_SET) < 0) {
        size_ = 0;
        return codeFromErrno(errno, Access::Read);
    }
    size_ = bytes;
    return kOk;
}

ResultCode FileImage::close() {
    if (fd_ < 0) return kOk;
    int fd = fd_;
    fd_ = -1;
    if (sysCalls().close(fd) != 0) return codeFromErrno(errno, Access::Read);
    return kOk;
}

}  // namespace files
