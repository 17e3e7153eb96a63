#pragma once

#include <cstdint>

#include "sigdata/round_memory.h"
#include "sigdata/sig_shape.h"
#include "sigdata/state.h"

namespace sigdata {

// What a choice must respect beyond the plain draw.
struct PickRules {
    SigLimits limits;             // only sigs that fit are drawn
    RoundMemory* round = nullptr;  // with a round: only sigs not yet used in it
};

struct RulePick {
    bool found = false;           // false: no sig fits the limits
    std::uint64_t hash = 0;       // sigHash of the chosen sig
    bool beginsNewRound = false;  // every fitting sig was used: the round starts anew with this one
};

// After CountSigs or LoadSigs, with SigCount at least 1: makes SigCurrent a sig drawn uniformly
// among those the rules admit. A round whose fitting sigs are all used begins anew, without the
// sig picked last (unless it is the only one that fits). The draw is seeded once, as
// drawSigIndex's, and first tries sigs drawn from the whole database, reading only those;
// when a few tries find none, every sig is read and the draw is made among the ones that fit.
// Used sigs that were deleted meanwhile stay in the round until it ends; they match nothing.
RulePick ChooseSigByRules(SigState& state, const PickRules& rules);

}  // namespace sigdata
