#pragma once

#include <cstddef>

namespace sigdata {

// The index of the sig to write among `count` (at least 1): a uniform draw from a generator that
// is reseeded at every call, from the randomSeed hook or else the time of day. Every way of
// choosing a sig draws here, so a list and a count of the same database pick the same record.
std::size_t drawSigIndex(std::size_t count);

}  // namespace sigdata
