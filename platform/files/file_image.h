#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/files/file_stamp.h"
#include "platform/files/result_code.h"

namespace files {

// The huge-page size: large blocks are aligned to it, so that the kernel may back them with huge
// pages.
inline constexpr std::size_t kHugePage = 2u << 20;

// Whether p points into the block [begin, begin + size). std::less orders any two pointers, also
// ones into unrelated blocks, where the built-in comparison has no defined result.
inline bool pointsInto(const char* p, const char* begin, std::size_t size) {
    const std::less<const char*> before;
    return begin && !before(p, begin) && before(p, begin + size);
}

// The whole content of a file in memory, for readers that scan it in one pass: read into one heap
// block with a few large reads, never mapped (a file that another program shrinks under a mapping
// is a signal; under read() it is only a shorter file). The data stays valid until the image is
// destroyed, also after close().
class FileImage {
  public:
    FileImage() = default;
    ~FileImage();
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    ResultCode open(const std::string& path);  // a directory is refused with 5
    // Only a regular file: anything else (a device such as /dev/zero, a FIFO, a socket, a
    // directory) is refused with 5, without being opened when it can be told before.
    ResultCode openRegularFile(const std::string& path);
    // The same on a descriptor open for reading, which the image then owns (closed on failure).
    ResultCode adopt(int fd);

    // Brings the rest of the file into memory: a regular file up to the size it had when opened
    // (what is appended later is not read), anything else up to its end. 0: the image holds all
    // of it. Otherwise a read failed: the image keeps what was read before it, and a later call
    // tries again from there. Out of memory throws RunTimeStop 203. betweenReads, when set, is
    // called between the large reads of a big file (it may end the program).
    ResultCode readRest(const std::function<void()>& betweenReads = {});

    // For a reader that fills the image itself, several threads with pread at once: room for the
    // size the file had when opened (and one byte more). Out of memory throws RunTimeStop 203.
    char* prepareFill();
    // The first `bytes` of the block that prepareFill gave hold the file; readRest goes on after
    // them. Nonzero: the descriptor could not be moved there (the image is then empty again).
    ResultCode filled(std::size_t bytes);

    ResultCode close();

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool contains(const char* p) const { return pointsInto(p, data_, capacity_); }
    // Until close(): the descriptor, whether it is a regular file and its size when opened.
    int descriptor() const { return fd_; }
    bool regularFile() const { return regular_; }
    std::size_t sizeWhenOpened() const { return sizeHint_; }
    // The opened file's stamp, as it was when open() succeeded.
    const FileStamp& stamp() const { return stamp_; }

  private:
    void grow(std::size_t minCapacity);
    void release();

    int fd_ = -1;
    bool regular_ = false;
    std::size_t sizeHint_ = 0;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    FileStamp stamp_;
};

}  // namespace files
