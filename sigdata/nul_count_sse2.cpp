/*
 * Supplies the shared block-counting kernel with 16-byte SSE2 operations, four loads to a 64-byte
 * block, and builds the count from them.
 */
#include <emmintrin.h>

#include "sigdata/nul_count_kernel.h"

namespace sigdata::detail {
namespace {

struct Sse2 {
    using Vector = __m128i;
    static constexpr std::size_t kBytes = 16;

    static Vector zero() { return _mm_setzero_si128(); }
    static Vector splat(char c) { return _mm_set1_epi8(c); }
    static Vector load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static Vector equal(Vector a, Vector b) { return _mm_cmpeq_epi8(a, b); }
    static Vector add(Vector a, Vector b) { return _mm_add_epi8(a, b); }
    static Vector subtract(Vector a, Vector b) { return _mm_sub_epi8(a, b); }
    static Vector either(Vector a, Vector b) { return _mm_or_si128(a, b); }
    // Looks only at the top bit of each byte. That is enough for compare results (0 or 0xFF) and
    // block counts (0 to -4), but would miss a byte such as 1.
    static bool anySet(Vector v) { return _mm_movemask_epi8(v) != 0; }
    static std::size_t sumBytes(Vector v) {
        // Bytes are summed as unsigned, so a full lane's 0x80 counts as 128.
        const __m128i sums = _mm_sad_epu8(v, _mm_setzero_si128());
        return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
               static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
};

}  // namespace

bool countBlocksSse2(const char* p, std::size_t b, std::size_t head, std::size_t tail,
                     std::size_t length, std::size_t& nuls) {
    return countBlocksWith<Sse2>(p, b, head, tail, length, nuls);
}

}  // namespace sigdata::detail
