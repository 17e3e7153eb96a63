#include "sigdata/record_count.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "platform/files/sys_calls.h"
#include "platform/files/text_file.h"
#include "sigdata/loader_thread.h"
#include "sigdata/state.h"

namespace sigdata::detail {
namespace {

CountTuning tuning;

// The count in progress. Threads that are started for it share it with the calling thread; it is
// never freed (not even by exit: a helper may still be reading while the program ends), and what
// it points to lives until the next count has seen every thread end, so a thread that comes late
// touches nothing that is gone.
struct CountJob {
    int fd = -1;
    std::size_t size = 0;
    std::size_t pieceBytes = 0;
    unsigned pieces = 0;
    PieceResult* results = nullptr;  // the calling thread's, until every piece is published
    // Per piece: taken by whoever publishes it (once), and published.
    std::unique_ptr<std::atomic<bool>[]> claimed;
    std::unique_ptr<std::atomic<bool>[]> published;
    std::atomic<unsigned> next{0};
    std::atomic<unsigned> running{0};  // started threads that have not ended yet
};

CountJob& job = *new CountJob;

std::size_t pieceBegin(const CountJob& j, std::size_t i) {
    return i * j.pieceBytes;
}
std::size_t pieceEnd(const CountJob& j, std::size_t i) {
    return std::min(pieceBegin(j, i) + j.pieceBytes, j.size);
}
// A piece is read with the longest record that may begin in it, so no record needs two reads.
std::size_t readEnd(const CountJob& j, std::size_t i) {
    return std::min(pieceEnd(j, i) + kMaxRecordChars - 1, j.size);
}

// Reads piece i into buffer; length is what came. The last piece asks for one byte more than the
// counted size, to see a file that grew. False: the read failed.
bool readInto(const CountJob& j, std::size_t i, char* buffer, std::size_t& length) {
    const std::size_t begin = pieceBegin(j, i);
    const std::size_t end = readEnd(j, i);
    const std::size_t wanted = end - begin + (end == j.size ? 1 : 0);
    length = 0;
    while (length < wanted) {
        const ssize_t n = files::sysCalls().pread(j.fd, buffer + length, wanted - length,
                                                  static_cast<off_t>(begin + length));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        length += static_cast<std::size_t>(n);
    }
    return length == end - begin;
}

void countPieceOfJob(const CountJob& j, std::size_t i, char* buffer, PieceResult& r) {
    if (!readInto(j, i, buffer, r.length)) {
        r.failed = true;
        return;
    }
    const std::size_t begin = pieceBegin(j, i);
    const std::size_t end = pieceEnd(j, i);
    const FileBytes in{buffer, begin, r.length, j.size};
    if (i == 0) {
        r.scan = countPiece(in, 0, end);
        return;
    }
    // A record begins after every NUL; where the piece's own first record begins depends on the
    // pieces before it, which the merge knows.
    r.firstByte = buffer[0];
    const void* nul = std::memchr(buffer, 0, end - begin);
    if (!nul) return;
    r.hasNul = true;
    r.firstNul = begin + static_cast<std::size_t>(static_cast<const char*>(nul) - buffer);
    r.scan = countPiece(in, r.firstNul + 1, end);
}

// Counts piece i into buffer and publishes it, unless another thread did first. True when buffer
// holds the piece as it was read.
bool countAndPublish(CountJob& j, std::size_t i, char* buffer, std::size_t& length) {
    PieceResult r;
    countPieceOfJob(j, i, buffer, r);
    length = r.length;
    if (!j.claimed[i].exchange(true, std::memory_order_acq_rel)) {
        j.results[i] = r;
        j.published[i].store(true, std::memory_order_release);
    }
    return !r.failed;
}

// Takes pieces until none is left; returns the last one it read into buffer (or -1).
std::size_t takePieces(CountJob& j, char* buffer, std::size_t& length) {
    std::size_t last = static_cast<std::size_t>(-1);
    for (;;) {
        const unsigned i = j.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= j.pieces) return last;
        std::size_t n = 0;
        if (countAndPublish(j, i, buffer, n)) {
            last = i;
            length = n;
        }
    }
}

// The helpers' buffers: one mapping, made once and kept for the next count. A thread that
// unmapped a buffer of its own when it ends would make the kernel stop every other thread of the
// count to flush its address translations, while they are still reading.
class HelperBuffers {
  public:
    // Room for `slots` buffers of `bytes` each; only while no helper runs.
    bool reserve(unsigned slots, std::size_t bytes) {
        const std::size_t slotBytes = (bytes + 4095) / 4096 * 4096;
        if (slots <= slots_ && slotBytes <= slotBytes_) return true;
        if (!mapping_.allocateLazily(std::size_t{slots} * slotBytes)) return false;
        slots_ = slots;
        slotBytes_ = slotBytes;
        return true;
    }
    char* slot(unsigned i) const { return i < slots_ ? mapping_.data() + i * slotBytes_ : nullptr; }

  private:
    PageBuffer mapping_;
    unsigned slots_ = 0;
    std::size_t slotBytes_ = 0;
};

// Never freed either: a helper may read into its buffer while the program ends.
HelperBuffers& helperBuffers = *new HelperBuffers;
std::atomic<unsigned> nextSlot{0};  // the next helper's buffer

void* countThread(void*) {
    char* buffer = helperBuffers.slot(nextSlot.fetch_add(1, std::memory_order_relaxed));
    // A thread that starts after the others took every piece has nothing to read.
    std::size_t length = 0;
    if (buffer && job.next.load(std::memory_order_relaxed) < job.pieces)
        takePieces(job, buffer, length);
    if (job.running.fetch_sub(1, std::memory_order_acq_rel) == 1) job.running.notify_all();
    return nullptr;
}

// Starting a thread costs about as much as reading a few hundred KiB, so small files are read on
// the calling thread alone.
unsigned threadsFor(std::size_t size, std::size_t pieces) {
    const std::size_t bySize = tuning.oneThreadBytes == 0
                                   ? pieces
                                   : (size + tuning.oneThreadBytes - 1) / tuning.oneThreadBytes;
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(bySize, tuning.maxThreads));
    const auto byPieces = static_cast<unsigned>(std::min<std::size_t>(pieces, 0xffffffffu));
    return std::max(1u, std::min({wanted, hardware, byPieces}));
}

}  // namespace

void setCountTuning(const CountTuning& t) {
    tuning = t;
}
const CountTuning& countTuning() {
    return tuning;
}

unsigned countThreads(std::size_t size) {
    const std::size_t piece = std::max<std::size_t>(tuning.pieceBytes, 1);
    return threadsFor(size, (size + piece - 1) / piece);
}

void waitForCountThreads() {
    for (unsigned n; (n = job.running.load(std::memory_order_acquire)) != 0;) job.running.wait(n);
}

bool RecordCount::readPiece(std::size_t index, PageBuffer& into, std::size_t& length) const {
    CountJob view;
    view.fd = fd_;
    view.size = size_;
    view.pieceBytes = pieceBytes_;
    return readInto(view, index, into.data(), length);
}

bool RecordCount::count(int fd, std::size_t size) {
    waitForCountThreads();
    fd_ = fd;
    size_ = size;
    pieceBytes_ = std::max<std::size_t>(tuning.pieceBytes, 1);
    pieces_.clear();
    total_ = 0;
    bufferPiece_ = static_cast<std::size_t>(-1);
    const std::size_t pieceCount = (size + pieceBytes_ - 1) / pieceBytes_;
    if (pieceCount > 0xffffffffu) return false;
    std::vector<PieceResult> results(pieceCount);
    pieces_.reserve(pieceCount);
    if (!buffer_.allocate(pieceBytes_ + kMaxRecordChars)) throw std::bad_alloc();

    job.fd = fd;
    job.size = size;
    job.pieceBytes = pieceBytes_;
    job.pieces = static_cast<unsigned>(pieceCount);
    job.results = results.data();
    job.claimed.reset(new std::atomic<bool>[pieceCount]());
    job.published.reset(new std::atomic<bool>[pieceCount]());
    job.next.store(0, std::memory_order_relaxed);
    const unsigned threads = threadsFor(size, job.pieces);
    if (threads > 1 && helperBuffers.reserve(threads - 1, pieceBytes_ + kMaxRecordChars)) {
        nextSlot.store(0, std::memory_order_relaxed);
        // All from here: a first helper that started the others measured slower on a busy
        // machine, where each thread it starts waits for that helper to be run first.
        for (unsigned t = 1; t < threads; ++t) {
            job.running.fetch_add(1, std::memory_order_acq_rel);
            if (!startLoaderThread(countThread, nullptr, nullptr)) {
                job.running.fetch_sub(1, std::memory_order_acq_rel);
                break;  // the calling thread takes what is left
            }
        }
    }
    // The calling thread reads pieces too, so a thread that starts late only finds less to do.
    // Then it reads again any piece that a thread took but has not published: on a busy machine
    // that thread may not run again for milliseconds, and waiting for it would cost more.
    bufferPiece_ = takePieces(job, buffer_.data(), bufferLength_);
    for (std::size_t i = 0; i < pieceCount; ++i) {
        if (job.claimed[i].load(std::memory_order_acquire)) continue;
        std::size_t length = 0;
        if (countAndPublish(job, i, buffer_.data(), length)) {
            bufferPiece_ = i;
            bufferLength_ = length;
        } else {
            bufferPiece_ = static_cast<std::size_t>(-1);
        }
    }
    // A thread that claimed a piece publishes it at once.
    for (std::size_t i = 0; i < pieceCount; ++i)
        while (!job.published[i].load(std::memory_order_acquire)) std::this_thread::yield();
    job.results = nullptr;
    return merge(results);
}

// Puts the pieces in order: the first record of each follows from where the one before ended. A
// piece whose guess does not fit is counted again from the right place.
bool RecordCount::merge(const std::vector<PieceResult>& results) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const PieceResult& r = results[i];
        if (r.failed) return false;
        Piece piece{i * pieceBytes_, std::min((i + 1) * pieceBytes_, size_), 0, {}};
        if (i == 0 || (r.hasNul && pos == r.firstNul + 1)) {
            piece.scan = r.scan;
        } else if (pos >= piece.end) {
            // Only with pieces shorter than a record: one record covers this whole piece.
            piece.scan = {pos, 0, pos, false, false};
        } else if (r.hasNul && pos == piece.begin && r.firstNul - pos < kMaxRecordChars) {
            // The piece begins with a record, the one up to its first NUL.
            if (r.firstByte == files::kEndOfText) {
                piece.scan = {pos, 0, pos, true, false};
            } else {
                piece.scan = r.scan;
                piece.scan.start = pos;
                ++piece.scan.count;
            }
        } else {
            std::size_t length = 0;
            if (!readPiece(i, buffer_, length)) return false;
            bufferPiece_ = i;
            bufferLength_ = length;
            piece.scan = countPiece({buffer_.data(), piece.begin, length, size_}, pos, piece.end);
        }
        piece.firstIndex = total_;
        total_ += piece.scan.count;
        pos = piece.scan.next;
        pieces_.push_back(piece);
        if (piece.scan.endsDatabase) break;
    }
    return true;
}

bool RecordCount::readRecord(std::size_t index, char* text) {
    // The last piece whose first record comes at or before index: of pieces in which no record
    // begins, the one after them holds the records of that first index.
    const auto after = std::upper_bound(
        pieces_.begin(), pieces_.end(), index,
        [](std::size_t wanted, const Piece& piece) { return wanted < piece.firstIndex; });
    if (after == pieces_.begin()) return false;
    const std::size_t p = static_cast<std::size_t>(after - pieces_.begin()) - 1;
    const Piece& piece = pieces_[p];
    if (index - piece.firstIndex >= piece.scan.count) return false;
    const std::size_t first = piece.firstIndex;
    if (bufferPiece_ != p) {
        bufferPiece_ = static_cast<std::size_t>(-1);
        if (!readPiece(p, buffer_, bufferLength_)) return false;
        bufferPiece_ = p;
    }
    RecordSpan span;
    const FileBytes in{buffer_.data(), piece.begin, bufferLength_, size_};
    if (!scanPiece(in, piece.scan.start, piece.end, index - first, &span).foundWanted) return false;
    std::memcpy(text, buffer_.data() + (span.offset - piece.begin), span.length);
    std::memset(text + span.length, files::kEndOfText, span.paddingOf26s());
    text[span.length + span.paddingOf26s()] = '\0';
    return true;
}

}  // namespace sigdata::detail
