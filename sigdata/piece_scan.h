#pragma once

#include <cstddef>

#include "sigdata/record_reader.h"

namespace sigdata::detail {

// What a walk over the records that begin in [start, pieceEnd) found.
struct PieceScan {
    std::size_t start = 0;      // a record start
    std::size_t count = 0;      // records that begin in [start, pieceEnd)
    std::size_t next = 0;       // where the record after them begins
    bool endsDatabase = false;  // no record begins at `next`: a 26 stands there, or the file ends
    bool foundWanted = false;   // the walk stopped at the wanted record
};

// Walks the records with RecordReader. `in` must hold the file from `start` up to min(pieceEnd + 1200,
// fileSize). When `wanted` is set, the walk stops at the record of that index (counted from start)
// and stores it there; the result then counts the records before it.
PieceScan scanPiece(const FileBytes& in, std::size_t start, std::size_t pieceEnd,
                    std::size_t wantedIndex = static_cast<std::size_t>(-1),
                    RecordSpan* wanted = nullptr);

// The same count as scanPiece without a wanted record, faster where records are plain (each ends
// at a NUL within 1201 bytes, no 26 where one begins, the file going on past the piece): there it
// only counts NULs, 64 bytes at a time, and checks the two exceptions from what the count saw on
// the way; where one may hold, the piece is walked.
PieceScan countPiece(const FileBytes& in, std::size_t start, std::size_t pieceEnd);

// Whether countPiece may use 32-byte registers where the processor has them (it does by default);
// tests turn it off to check the 16-byte form too.
void useWideBlocks(bool allowed);

}  // namespace sigdata::detail
