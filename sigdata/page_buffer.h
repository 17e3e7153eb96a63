#pragma once

#include <sys/mman.h>

#include <cstddef>

namespace sigdata::detail {

// A page-aligned block straight from the kernel: copying from the page cache into it is several
// times faster than into a buffer with a lesser alignment, and a loader thread that takes one
// touches no allocator (whose per-thread arenas each reserve 64 MiB of address space).
class PageBuffer {
  public:
    PageBuffer() = default;
    ~PageBuffer() { release(); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    // False when the memory is not there; the buffer is then empty.
    bool allocate(std::size_t bytes) { return map(bytes, MAP_POPULATE); }
    // The same, with each page made when it is first written (by whichever thread writes it).
    bool allocateLazily(std::size_t bytes) { return map(bytes, 0); }
    void release() {
        if (data_) ::munmap(data_, capacity_);
        data_ = nullptr;
        capacity_ = 0;
    }

    char* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }

  private:
    bool map(std::size_t bytes, int flags) {
        release();
        const std::size_t page = 4096;
        const std::size_t length = (bytes + page - 1) / page * page;
        void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
        if (p == MAP_FAILED) return false;
        data_ = static_cast<char*>(p);
        capacity_ = length;
        return true;
    }

    char* data_ = nullptr;
    std::size_t capacity_ = 0;
};

}  // namespace sigdata::detail
