#include "sigdata/piece_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/files/text_file.h"
#include "sigdata/nul_finder.h"
#include "sigdata/state.h"

namespace sigdata::detail {
namespace {

constexpr std::size_t kBlock = 64;
// A run of NUL-free bytes long enough to hold a record of 1201 covers at least this many whole
// blocks; a shorter count of such blocks in a row needs no closer look.
constexpr unsigned kLongRunBlocks = (kMaxRecordChars - 2 * (kBlock - 1)) / kBlock;

#if defined(__SSE2__)

// After kLongRunBlocks NUL-free blocks ending at `end`: whether the record that holds them still
// ends at a NUL within its 1201 bytes.
bool longRecordEndsAtNul(const char* p, std::size_t begin, std::size_t end, std::size_t length) {
    const std::size_t window =
        std::max(begin, end > 2 * kMaxRecordChars ? end - 2 * kMaxRecordChars : 0);
    const void* last = ::memrchr(p + window, 0, end - window);
    if (!last && window > begin) return false;
    const std::size_t recordStart =
        last ? static_cast<std::size_t>(static_cast<const char*>(last) - p) + 1 : begin;
    if (recordStart + kMaxRecordChars > length) return false;
    return std::memchr(p + recordStart, 0, kMaxRecordChars) != nullptr;
}

// A block that holds a 26: whether one stands where a record begins (right after a NUL).
bool blockHas26AtAStart(const char* p, std::size_t block) {
    for (std::size_t i = block; i < block + kBlock; ++i)
        if (p[i] == files::kEndOfText && p[i - 1] == '\0') return true;
    return false;
}

// The NULs of the whole blocks [head, tail) added to nuls; false when a record there is not plain.
// Text hardly ever holds a 26, so only a block that holds one is looked at closely; and a long
// run without NULs only when it has grown to kLongRunBlocks blocks.
bool countBlocks(const char* p, std::size_t b, std::size_t head, std::size_t tail,
                 std::size_t length, std::size_t& nuls) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i end = _mm_set1_epi8(files::kEndOfText);
    __m128i counts = zero;  // NULs per byte lane, at most 4 a block
    __m128i sums = zero;
    unsigned blocksCounted = 0;
    unsigned nulFreeBlocks = 0;
    for (std::size_t block = head; block < tail; block += kBlock) {
        __m128i any = zero;
        __m128i ends = zero;
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + block + 16 * i));
            const __m128i z = _mm_cmpeq_epi8(v, zero);
            counts = _mm_sub_epi8(counts, z);
            any = _mm_or_si128(any, z);
            ends = _mm_or_si128(ends, _mm_cmpeq_epi8(v, end));
        }
        if (_mm_movemask_epi8(ends) != 0 && blockHas26AtAStart(p, block)) [[unlikely]]
            return false;
        nulFreeBlocks = _mm_movemask_epi8(any) ? 0 : nulFreeBlocks + 1;
        if (nulFreeBlocks >= kLongRunBlocks) [[unlikely]] {
            if (!longRecordEndsAtNul(p, b, block + kBlock, length)) return false;
            nulFreeBlocks = 0;
        }
        if (++blocksCounted == 63) {
            sums = _mm_add_epi64(sums, _mm_sad_epu8(counts, zero));
            counts = zero;
            blocksCounted = 0;
        }
    }
    sums = _mm_add_epi64(sums, _mm_sad_epu8(counts, zero));
    nuls += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
            static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    return true;
}

// The same with 32-byte registers, for processors that have them: half the instructions.
__attribute__((target("avx2"))) bool countBlocksWide(const char* p, std::size_t b, std::size_t head,
                                                     std::size_t tail, std::size_t length,
                                                     std::size_t& nuls) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i end = _mm256_set1_epi8(files::kEndOfText);
    __m256i counts = zero;  // NULs per byte lane, at most 2 a block
    __m256i sums = zero;
    unsigned blocksCounted = 0;
    unsigned nulFreeBlocks = 0;
    for (std::size_t block = head; block < tail; block += kBlock) {
        const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + block));
        const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + block + 32));
        const __m256i z0 = _mm256_cmpeq_epi8(v0, zero);
        const __m256i z1 = _mm256_cmpeq_epi8(v1, zero);
        counts = _mm256_sub_epi8(_mm256_sub_epi8(counts, z0), z1);
        const __m256i ends =
            _mm256_or_si256(_mm256_cmpeq_epi8(v0, end), _mm256_cmpeq_epi8(v1, end));
        if (_mm256_movemask_epi8(ends) != 0 && blockHas26AtAStart(p, block)) [[unlikely]]
            return false;
        nulFreeBlocks = _mm256_movemask_epi8(_mm256_or_si256(z0, z1)) ? 0 : nulFreeBlocks + 1;
        if (nulFreeBlocks >= kLongRunBlocks) [[unlikely]] {
            if (!longRecordEndsAtNul(p, b, block + kBlock, length)) return false;
            nulFreeBlocks = 0;
        }
        if (++blocksCounted == 127) {
            sums = _mm256_add_epi64(sums, _mm256_sad_epu8(counts, zero));
            counts = zero;
            blocksCounted = 0;
        }
    }
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(counts, zero));
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
    nuls += static_cast<std::size_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
    return true;
}

bool& wideAllowed() {
    static bool allowed = true;
    return allowed;
}

bool wideBlocks() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available && wideAllowed();
}

// The count of plain records by their NULs, 64 bytes at a time with no branch on the bytes (a
// block holds a NUL about one time in three, which no predictor guesses). Anything else (a 26
// where a record begins, a record without its NUL, the end of what was read) gives nullopt.
std::optional<PieceScan> countPlainRecords(const FileBytes& in, std::size_t start,
                                           std::size_t pieceEnd) {
    if (start >= pieceEnd || start < in.base || pieceEnd > in.base + in.length) return std::nullopt;
    const char* p = in.bytes;
    const std::size_t b = start - in.base;
    const std::size_t e = pieceEnd - in.base;
    if (p[b] == files::kEndOfText) return std::nullopt;

    // A byte at a time up to the first whole block, and after the last.
    const std::size_t head = std::min(e, (b + kBlock) & ~(kBlock - 1));
    const std::size_t tail = std::max(head, e & ~(kBlock - 1));
    std::size_t nuls = 0;
    bool plain = true;
    auto oneByte = [&](std::size_t i) {
        nuls += p[i] == '\0';
        plain &= !(i > b && p[i - 1] == '\0' && p[i] == files::kEndOfText);
    };
    for (std::size_t i = b; i < head; ++i) oneByte(i);
    for (std::size_t i = tail; i < e; ++i) oneByte(i);

    if (!(wideBlocks() ? countBlocksWide : countBlocks)(p, b, head, tail, in.length, nuls))
        return std::nullopt;
    if (!plain) return std::nullopt;

    // The last record that begins in the piece; its NUL must come within its 1201 bytes.
    const void* lastNul = ::memrchr(p + b, 0, e - b);
    const std::size_t recordStart =
        lastNul ? static_cast<std::size_t>(static_cast<const char*>(lastNul) - p) + 1 : b;
    if (e - recordStart >= kMaxRecordChars) return std::nullopt;
    PieceScan out;
    out.start = start;
    if (recordStart == e) {
        out.count = nuls;
        out.next = pieceEnd;
        return out;
    }
    const std::size_t limit = std::min(recordStart + kMaxRecordChars, in.length);
    const void* nul = std::memchr(p + e, 0, limit - e);
    if (!nul) return std::nullopt;
    out.count = nuls + 1;
    out.next = in.base + static_cast<std::size_t>(static_cast<const char*>(nul) - p) + 1;
    return out;
}

#else

std::optional<PieceScan> countPlainRecords(const FileBytes&, std::size_t, std::size_t) {
    return std::nullopt;
}

#endif

}  // namespace

PieceScan scanPiece(const FileBytes& in, std::size_t start, std::size_t pieceEnd,
                    std::size_t wantedIndex, RecordSpan* wanted) {
    PieceScan out;
    out.start = start;
    NulFinder nuls(in.bytes, in.length);
    std::size_t pos = start;
    while (pos < pieceEnd) {
        if (pos >= in.fileSize || in.at(pos) == files::kEndOfText) {
            out.endsDatabase = true;
            break;
        }
        const std::size_t limit = std::min(in.fileSize - pos, kMaxRecordChars);
        const std::size_t nul = nuls.find(pos - in.base, pos - in.base + limit);
        const bool terminated = nul != NulFinder::kNone;
        const std::size_t length = terminated ? nul + in.base - pos : limit;
        if (wanted && out.count == wantedIndex) {
            *wanted = {pos, length, terminated};
            out.foundWanted = true;
            break;
        }
        ++out.count;
        pos += terminated ? length + 1 : limit;
    }
    out.next = pos;
    if (pos >= in.fileSize) out.endsDatabase = true;
    return out;
}

void useWideBlocks(bool allowed) {
#if defined(__SSE2__)
    wideAllowed() = allowed;
#else
    (void)allowed;
#endif
}

PieceScan countPiece(const FileBytes& in, std::size_t start, std::size_t pieceEnd) {
    if (auto plain = countPlainRecords(in, start, pieceEnd)) return *plain;
    return scanPiece(in, start, pieceEnd);
}

}  // namespace sigdata::detail
