#pragma once

#include <cstddef>

#include "platform/files/text_file.h"
#include "sigdata/nul_finder.h"
#include "sigdata/state.h"

namespace sigdata::detail {

// A stretch of a file in memory: bytes[i] is the file's byte at offset base + i, for i < length.
struct FileBytes {
    const char* bytes;
    std::size_t base;
    std::size_t length;
    std::size_t fileSize;

    char at(std::size_t offset) const { return bytes[offset - base]; }
};

// One record: `length` bytes at `offset`, then a NUL (terminated), or none (1201 bytes, or the end
// of the file came first).
struct RecordSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool terminated = false;

    // How many 26s a byte-at-a-time reader appends to the text: reads past the end of the file
    // give 26s up to the record's 1201 characters.
    std::size_t paddingOf26s() const {
        return !terminated && length < kMaxRecordChars ? kMaxRecordChars - length : 0;
    }
};

// The reading rules of the sig database, the one place they are written down. Records follow one
// another from offset 0; a record ends after its NUL, or after 1201 bytes without one; the end of
// the file inside a record ends that record; and the database ends where a 26 stands in place of a
// record's first byte, or at the end of the file. Every reader of the database walks it with this
// class; the fast count (piece_scan.cpp) only counts NULs where it has checked that this walk
// would count the same.
class RecordReader {
  public:
    // `in` must hold the file from `start` (where a record begins) as far as the records read
    // reach: up to 1201 bytes past the start of the last one, or the end of the file.
    RecordReader(const FileBytes& in, std::size_t start)
        : in_(in), nuls_(in.bytes, in.length), pos_(start) {}

    // The record at the reader's place, and the place moves past it. False where the database
    // ends: then endedByMark() tells a 26 from the end of the file.
    bool next(RecordSpan& record) {
        if (pos_ >= in_.fileSize) {
            endedByMark_ = false;
            return false;
        }
        if (in_.at(pos_) == files::kEndOfText) {
            endedByMark_ = true;
            return false;
        }
        const std::size_t room = in_.fileSize - pos_;
        const std::size_t limit = room < kMaxRecordChars ? room : kMaxRecordChars;
        const std::size_t from = pos_ - in_.base;
        const std::size_t nul = nuls_.find(from, from + limit);
        record.offset = pos_;
        record.terminated = nul != NulFinder::kNone;
        record.length = record.terminated ? nul - from : limit;
        pos_ += record.terminated ? record.length + 1 : limit;
        return true;
    }

    // Where the next record begins (or the database ends).
    std::size_t position() const { return pos_; }
    bool endedByMark() const { return endedByMark_; }

  private:
    FileBytes in_;
    NulFinder nuls_;
    std::size_t pos_;
    bool endedByMark_ = false;
};

}  // namespace sigdata::detail
