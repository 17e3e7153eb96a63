#pragma once

#include <cstddef>

namespace sigdata::detail {

// The NULs of the whole 64-byte blocks [head, tail) of p, added to nuls, where every record there
// is plain: none has 26 as its first byte and each ends at a NUL within 1201 bytes. False when
// that may not hold (nuls is then left as it was). Records begin at b <= head, and p holds
// `length` bytes. One kernel, built once for each instruction set (nul_count_kernel.h).
using CountBlocks = bool (*)(const char* p, std::size_t b, std::size_t head, std::size_t tail,
                             std::size_t length, std::size_t& nuls);

#if defined(__x86_64__)
bool countBlocksSse2(const char* p, std::size_t b, std::size_t head, std::size_t tail,
                     std::size_t length, std::size_t& nuls);
// Only on a processor that has AVX2.
bool countBlocksAvx2(const char* p, std::size_t b, std::size_t head, std::size_t tail,
                     std::size_t length, std::size_t& nuls);
#endif

// What the kernels call where the bytes may hold an exception; plain functions, built for every
// processor.
//
// Whether a 26 stands right after a NUL in [from, to) (from > b, so p[from - 1] is there).
bool has26AfterNul(const char* p, std::size_t from, std::size_t to);
// `runs` has bit i set where the 16 blocks that end 64 * i bytes before `end` hold no NUL: whether
// the record around each such stretch still ends at a NUL within its 1201 bytes.
bool longRunsEndAtNul(const char* p, std::size_t b, std::size_t end, unsigned long long runs,
                      std::size_t length);

}  // namespace sigdata::detail
