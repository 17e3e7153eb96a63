#pragma once

#include <cstddef>
#include <functional>

#include "sigdata/sig_store.h"
#include "sigdata/state.h"

namespace sigdata::detail {

// The records of one stretch of a database image as a chain of nodes of their own, not yet part of
// the list.
struct ScannedRecords {
    TSigNode* head = nullptr;
    TSigNode* tail = nullptr;
    std::size_t count = 0;
    bool endsDatabase = false;  // a 26 where a record begins stopped the scan
    std::size_t ownTexts = 0;   // texts in blocks of their own (made by allocateText)
    NodeChunks nodes;

    // Frees the texts of their own, for a chain that does not join the list (its nodes go with
    // `nodes`). Texts inside [image, image + size) belong to the image.
    void releaseOwnTexts(const char* image, std::size_t size) noexcept;
};

// Scans the records that begin in [begin, end) of the image data[0, size) with RecordReader, each
// into a node whose text is what a byte-at-a-time reader stores. begin must be where a
// record begins, end either size or just after a NUL (where a record always begins). A text that
// is NUL-terminated inside the image points into it; the others get blocks of their own.
// checkForStop, when given, is called every so many records (only on the program's own thread).
void scanRecords(const char* data, std::size_t size, std::size_t begin, std::size_t end,
                 ScannedRecords& out, const std::function<void()>* checkForStop = nullptr);

}  // namespace sigdata::detail
