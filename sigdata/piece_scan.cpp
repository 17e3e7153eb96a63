#include "sigdata/piece_scan.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/files/text_file.h"
#include "sigdata/nul_count.h"
#include "sigdata/state.h"

namespace sigdata::detail {
namespace {

constexpr std::size_t kBlock = 64;
constexpr std::size_t kRunBlocks = 16;  // what a bit of the kernels' `runs` stands for

bool& wideAllowed() {
    static bool allowed = true;
    return allowed;
}

#if defined(__x86_64__)
CountBlocks blockCount() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide && wideAllowed() ? countBlocksAvx2 : countBlocksSse2;
}
#endif

// The count of plain records by their NULs, 64 bytes at a time. Anything else (a 26 where a record
// begins, a record without its NUL, the end of what was read) gives nullopt, and the piece is
// walked instead.
std::optional<PieceScan> countPlainRecords(const FileBytes& in, std::size_t start,
                                           std::size_t pieceEnd) {
#if defined(__x86_64__)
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
    if (!plain || !blockCount()(p, b, head, tail, in.length, nuls)) return std::nullopt;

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
#else
    (void)in, (void)start, (void)pieceEnd;
    return std::nullopt;
#endif
}

}  // namespace

bool has26AfterNul(const char* p, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const void* mark = std::memchr(p + i, files::kEndOfText, to - i);
        if (!mark) return false;
        i = static_cast<std::size_t>(static_cast<const char*>(mark) - p);
        if (p[i - 1] == '\0') return true;
    }
    return false;
}

bool longRunsEndAtNul(const char* p, std::size_t b, std::size_t end, unsigned long long runs,
                      std::size_t length) {
    std::size_t checkedTo = 0;  // the NUL that ends the last record looked at
    // The oldest stretch first: a later one that ends before checkedTo lies in the same record.
    while (runs != 0) {
        const unsigned i = 63 - static_cast<unsigned>(__builtin_clzll(runs));
        runs &= ~(1ull << i);
        const std::size_t newest = end - kBlock * i;  // where the stretch's last block ends
        if (newest <= checkedTo) continue;
        const std::size_t oldest = newest - kBlock * kRunBlocks;
        // The record holding the stretch begins after the last NUL before it, at most 1200 bytes
        // earlier.
        const std::size_t window = oldest - b > kMaxRecordChars ? oldest - kMaxRecordChars : b;
        const void* last = ::memrchr(p + window, 0, oldest - window);
        if (!last && window > b) return false;
        const std::size_t recordStart =
            last ? static_cast<std::size_t>(static_cast<const char*>(last) - p) + 1 : b;
        if (recordStart + kMaxRecordChars > length) return false;
        const void* nul = std::memchr(p + recordStart, 0, kMaxRecordChars);
        if (!nul) return false;
        checkedTo = static_cast<std::size_t>(static_cast<const char*>(nul) - p);
    }
    return true;
}

PieceScan scanPiece(const FileBytes& in, std::size_t start, std::size_t pieceEnd,
                    std::size_t wantedIndex, RecordSpan* wanted) {
    PieceScan out;
    out.start = start;
    RecordReader reader(in, start);
    RecordSpan record;
    bool ended = false;
    while (reader.position() < pieceEnd) {
        if (!reader.next(record)) {
            ended = true;
            break;
        }
        if (wanted && out.count == wantedIndex) {
            *wanted = record;
            out.foundWanted = true;
            out.next = record.offset;
            return out;
        }
        ++out.count;
    }
    out.next = reader.position();
    out.endsDatabase = ended || out.next >= in.fileSize;
    return out;
}

void useWideBlocks(bool allowed) {
    wideAllowed() = allowed;
}

PieceScan countPiece(const FileBytes& in, std::size_t start, std::size_t pieceEnd) {
    if (auto plain = countPlainRecords(in, start, pieceEnd)) return *plain;
    return scanPiece(in, start, pieceEnd);
}

}  // namespace sigdata::detail
