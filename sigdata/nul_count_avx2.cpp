// Built with -mavx2 (sigdata/CMakeLists.txt); called only where the processor has AVX2.
#include <immintrin.h>

#include "sigdata/nul_count_kernel.h"

namespace sigdata::detail {
namespace {

// The kernel's register operations on 32 bytes: a 64-byte block takes two loads, so a byte lane
// gains at most 2 a block and 64 in a group of 32 blocks.
struct Avx2 {
    using Vector = __m256i;
    static constexpr std::size_t kBytes = 32;

    static Vector zero() { return _mm256_setzero_si256(); }
    static Vector splat(char c) { return _mm256_set1_epi8(c); }
    static Vector load(const char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    // A match gives 0xFF, which is -1 as a byte, so adding results counts downward.
    static Vector equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
    static Vector add(Vector a, Vector b) { return _mm256_add_epi8(a, b); }
    static Vector subtract(Vector a, Vector b) { return _mm256_sub_epi8(a, b); }
    static Vector either(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static bool anySet(Vector v) { return _mm256_testz_si256(v, v) == 0; }
    // The sum of absolute differences from zero adds each 8 unsigned bytes into a 64-bit part; the
    // four parts are then folded to two and to one. 32 lanes of 64 give 2048.
    static std::size_t sumBytes(Vector v) {
        const __m256i sums = _mm256_sad_epu8(v, _mm256_setzero_si256());
        const __m128i both = _mm_add_epi64(_mm256_castsi256_si128(sums),
                                           _mm256_extracti128_si256(sums, 1));
        return static_cast<std::size_t>(_mm_cvtsi128_si64(both)) +
               static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(both, both)));
    }
};

}  // namespace

bool countBlocksAvx2(const char* p, std::size_t b, std::size_t head, std::size_t tail,
                     std::size_t length, std::size_t& nuls) {
    return countBlocksWith<Avx2>(p, b, head, tail, length, nuls);
}

}  // namespace sigdata::detail
