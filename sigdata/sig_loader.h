#pragma once

#include <cstddef>

#include "sigdata/state.h"

namespace sigdata::detail {

// Images from this size on are scanned by several threads.
inline constexpr std::size_t kParallelLoadBytes = 4u << 20;
inline constexpr unsigned kMaxLoadThreads = 4;

// How many threads scan an image of `size` bytes: 1 below kParallelLoadBytes, else
// min(hardware threads, kMaxLoadThreads).
unsigned loadThreads(std::size_t size);

// Appends the records of data[start, size) after SigCurrent, exactly as a byte-at-a-time reader
// would read them from `start` (where a record begins), and counts them in SigCount. The image
// must stay alive as long as the list (the store owns it). With threads > 1 the image is cut after
// NULs, where a record always begins, and the parts are scanned at once, each into nodes of its
// own; they are then linked in order up to the first part that ends the database. The threads
// have small stacks, and when a part runs out of memory the whole image is scanned again on the
// calling thread alone, so that the parts never fail where one scan would not. Every thread is
// joined before this returns; a run-time stop in any of them comes out here, after everything the
// parts built was released, and leaves the list as it was.
void appendRecords(SigState& state, const char* data, std::size_t size, std::size_t start,
                   unsigned threads);

}  // namespace sigdata::detail
