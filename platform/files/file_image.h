#pragma once

#include <cstddef>
#include <string>

#include "platform/files/file_stamp.h"

namespace files {

// The whole content of a file in memory, for readers that scan it in one pass. A regular file may
// be mapped read-only (Mode::MapWhenPossible); otherwise it is read into one heap block with a few
// large reads. The data stays valid until the image is destroyed, also after close().
class FileImage {
  public:
    enum class Mode { Read, MapWhenPossible };

    FileImage() = default;
    ~FileImage();
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    int open(const std::string& path, Mode mode);  // a directory is refused with 5

    // Brings the rest of the file into memory. 0: the image holds the whole file. Otherwise a read
    // failed: the image keeps what was read before it, and a later call tries again from there. Out
    // of memory throws RunTimeStop 203.
    int readRest();

    int close();

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool contains(const char* p) const { return data_ && p >= data_ && p < data_ + capacity_; }
    bool mapped() const { return mapped_; }
    // The opened file's stamp, as it was when open() succeeded.
    const FileStamp& stamp() const { return stamp_; }

  private:
    int tryMap();
    void grow(std::size_t minCapacity);
    void release();

    int fd_ = -1;
    Mode mode_ = Mode::Read;
    bool regular_ = false;
    std::size_t sizeHint_ = 0;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    void* mapBase_ = nullptr;
    std::size_t mapLength_ = 0;
    bool mapped_ = false;
    FileStamp stamp_;
};

}  // namespace files
