#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

#include "cmdline/picking_rules.h"

namespace wrenpick {

inline constexpr const char* kProgramName = "wrenpick";

// What tests may change about a run; the program itself runs with the defaults.
struct RunOptions {
    bool wholeLoad = false;  // build the whole list and choose from it, instead of counting
    std::function<std::uint64_t()> randomSeed;  // empty: the time of day
    PickingRules rules;                          // the filters and --no-repeat
};

// One run of the command-line writer on the current directory: banner, configuration, database,
// random choice, active sig file. Console lines go to out, the run-time stop's line to err; waits
// for Enter read a line from in (its end counts as Enter). Returns the exit status: 0, or the code
// of a run-time stop.
int run(std::ostream& out, std::ostream& err, std::istream& in, const RunOptions& options = {});

}  // namespace wrenpick
