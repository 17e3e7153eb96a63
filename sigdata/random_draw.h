#pragma once

#include <cstddef>
#include <random>

#include "sigdata/sig_reports.h"

namespace sigdata {

// The index of the sig to write among `count` (at least 1): a uniform draw from a generator that
// is reseeded at every call, from the randomSeed option or else the time of day. Every way of
// choosing a sig draws here, so a list and a count of the same database pick the same record.
std::size_t drawSigIndex(const SigOptions& options, std::size_t count);

// The generator of one choice that may draw more than once (a choice among the sigs that fit):
// seeded once, as drawSigIndex seeds its own.
std::mt19937_64 seededDrawEngine(const SigOptions& options);

// A uniform draw below count (at least 1) from that generator.
std::size_t drawBelow(std::mt19937_64& engine, std::size_t count);

}  // namespace sigdata
