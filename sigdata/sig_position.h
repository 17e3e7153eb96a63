#pragma once

#include <cstddef>

#include "sigdata/state.h"

// Where SigCurrent stands in the list. The list remembers the position of one node (the current
// one, as a rule), so the answer takes constant time after a step to either neighbour, an insert
// after SigCurrent, its unlinking, a load, a move to either end, and a jump whose position the
// mover told (a random choice, a search). Only a jump nobody told of costs a walk, to the head.

namespace sigdata {

// SigCurrent's position counted from 0; SigCount when there is no current sig.
std::size_t currentIndex(SigState& state);

// node (a node of the list) stands at index.
void notePosition(SigState& state, const TSigNode* node, std::size_t index);

}  // namespace sigdata

namespace sigdata::detail {

// After the list was released or rebuilt: the remembered node may be gone.
void forgetPosition(SigState& state);

// How often currentIndex had to walk, for tests and benchmarks.
std::size_t positionWalks(const SigState& state);

}  // namespace sigdata::detail
