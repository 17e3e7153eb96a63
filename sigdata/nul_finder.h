#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sigdata::detail {

// Finds the NULs of one buffer in a single forward pass: the buffer is looked at in blocks of 64
// bytes, each block once, and the NULs of the current block are kept as a bit mask, so the short
// records of a database cost a few bit operations each instead of a search call each.
class NulFinder {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    NulFinder(const char* data, std::size_t size) : data_(data), size_(size) {}

    // The first NUL at or after `from` and before `limit` (limit <= size), or kNone. Calls must
    // not go backwards by more than the current block.
    std::size_t find(std::size_t from, std::size_t limit) {
        std::size_t block = from & ~kBlockMask;
        if (block != block_) load(block);
        std::uint64_t bits = mask_ & (~std::uint64_t{0} << (from - block));
        while (bits == 0) {
            block += kBlock;
            if (block >= limit) return kNone;
            load(block);
            bits = mask_;
        }
        const std::size_t at = block + static_cast<std::size_t>(__builtin_ctzll(bits));
        return at < limit ? at : kNone;
    }

  private:
    static constexpr std::size_t kBlock = 64;
    static constexpr std::size_t kBlockMask = kBlock - 1;

    void load(std::size_t block) {
        block_ = block;
        mask_ = block + kBlock <= size_ ? fullBlock(data_ + block) : tail(block);
    }

    static std::uint64_t fullBlock(const char* p) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        std::uint64_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const auto m = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            bits |= std::uint64_t{m} << (16 * i);
        }
        return bits;
#else
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
            if (p[i] == '\0') bits |= std::uint64_t{1} << i;
        return bits;
#endif
    }

    // The last, short block: bytes past the end are not read.
    std::uint64_t tail(std::size_t block) const {
        std::uint64_t bits = 0;
        for (std::size_t i = block; i < size_; ++i)
            if (data_[i] == '\0') bits |= std::uint64_t{1} << (i - block);
        return bits;
    }

    const char* data_;
    std::size_t size_;
    std::size_t block_ = kNone;
    std::uint64_t mask_ = 0;
};

}  // namespace sigdata::detail
