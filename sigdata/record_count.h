#pragma once

#include <cstddef>
#include <vector>

#include "sigdata/page_buffer.h"
#include "sigdata/piece_scan.h"

namespace sigdata::detail {

// How a count reads its file; tests and benchmarks set it to place pieces where they want them.
struct CountTuning {
    std::size_t pieceBytes = 128u << 10;    // what one read brings in (plus one record more)
    // One more thread for each this many bytes: 5 threads at 20 MB, where 4 to 6 measured best.
    std::size_t oneThreadBytes = 4u << 20;
    unsigned maxThreads = 8;  // the calling thread included
};
void setCountTuning(const CountTuning& tuning);
const CountTuning& countTuning();
// The threads a count of a file of `size` bytes reads on, the calling thread included.
unsigned countThreads(std::size_t size);

// What one thread found in one piece, before the pieces are put in order.
struct PieceResult {
    std::size_t length = 0;
    bool failed = false;  // the read failed, or brought other than the counted size
    bool hasNul = false;
    std::size_t firstNul = 0;  // the first NUL in the piece itself, where a record surely begins
    char firstByte = 0;
    PieceScan scan;  // from the first record start the piece can be sure of
};

// The records of a regular file counted without keeping them: the file is read with pread in
// pieces into page-aligned buffers, on several threads for large files, and only the place of each
// piece's records is kept, so that one record can be read again later. A file that shrinks, grows
// or fails while it is read is never a signal: the count reports it and the caller reads the file
// whole instead.
class RecordCount {
  public:
    RecordCount() = default;
    RecordCount(const RecordCount&) = delete;
    RecordCount& operator=(const RecordCount&) = delete;

    // Counts the records of the file open at fd, of `size` bytes (> 0). False: a read failed or
    // the file changed size while it was read. Out of memory throws std::bad_alloc.
    bool count(int fd, std::size_t size);

    std::size_t total() const { return total_; }

    // Later reads come from fd, another descriptor of the same file.
    void readFrom(int fd) { fd_ = fd; }

    // Reads the record of that index (< total) again into text (room for 1202 bytes), as the
    // byte-at-a-time reader stores it: NUL-terminated, padded with 26s to 1201 characters when
    // the file ends inside it. False: the read failed or the file is no longer what was counted.
    bool readRecord(std::size_t index, char* text);

  private:
    struct Piece {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t firstIndex = 0;  // the index of the first record that begins in it
        PieceScan scan;              // the records that begin in it
    };

    bool readPiece(std::size_t index, PageBuffer& into, std::size_t& length) const;
    bool merge(const std::vector<PieceResult>& results);

    int fd_ = -1;
    std::size_t size_ = 0;
    std::size_t pieceBytes_ = 0;
    std::vector<Piece> pieces_;
    std::size_t total_ = 0;
    PageBuffer buffer_;                                       // the calling thread's
    std::size_t bufferPiece_ = static_cast<std::size_t>(-1);  // the piece buffer_ holds
    std::size_t bufferLength_ = 0;
};

// Waits until no thread of an earlier count is left (they end on their own right after the count;
// only a count that starts or a test needs to know).
void waitForCountThreads();

}  // namespace sigdata::detail
