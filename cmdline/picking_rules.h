#pragma once

#include <iosfwd>

#include "cmdline/console.h"
#include "sigdata/active_sig.h"
#include "sigdata/sig_shape.h"
#include "sigdata/state.h"

namespace wrenpick {

// What the options ask of the choice beyond a plain random pick.
struct PickingRules {
    sigdata::SigLimits limits;  // --max-lines, --max-columns
    bool noRepeat = false;      // --no-repeat

    bool any() const { return limits.any() || noRepeat; }
};

// The choice and write of a run with rules, after the database was counted: draws among the sigs
// that fit (and, with noRepeat, that the database's round has not used yet), prints "Writing
// random chosen sig..." and writes the active sig file, then records the pick in the round. A
// memory that cannot be used costs one warning line on err and never the pick: without a folder
// or a lock it is a pick without memory, and a bad memory file begins a new round. When no sig
// fits, one console line says so and nothing is written (NotBegun).
sigdata::ActiveSigWrite writeSigByRules(sigdata::SigState& state, const PickingRules& rules,
                                        Console& console, std::ostream& err);

}  // namespace wrenpick
