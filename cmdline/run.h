#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

#include "cmdline/picking_rules.h"

namespace wrenpick {

inline constexpr const char* kProgramName = "wrenpick";

// How one run goes. The program sets them from its options and its streams; a test may change any.
struct RunOptions {
    bool wholeLoad = false;  // build the whole list and choose from it, instead of counting
    std::function<std::uint64_t()> randomSeed;  // empty: the time of day
    // Wait for Enter after a reported problem. The program waits only when a person can see the
    // prompt: standard input and output both terminals, and no --print.
    bool waitForEnter = true;
    bool quiet = false;  // no banner and no progress lines
    // --print: the text written to the active sig file, with LF line ends, goes here.
    std::ostream* printSig = nullptr;
    PickingRules rules;  // the filters and --no-repeat
};

// The statuses of a run, beside the codes of run-time stops.
inline constexpr int kSigWritten = 0;
inline constexpr int kNoSigWritten = 1;  // an early end; its console lines say why
inline constexpr int kUsageError = 2;    // a bad command line; nothing read or written

// One run of the command-line writer on the current directory: banner, configuration, database,
// random choice, active sig file. Console lines go to console; a run-time stop's line, and a line
// naming each file that could not be opened, to err; waits for Enter read a line from in (its end
// counts as Enter). Returns the exit status: kSigWritten, kNoSigWritten, or the code of a
// run-time stop.
int run(std::ostream& console, std::ostream& err, std::istream& in, const RunOptions& options = {});

}  // namespace wrenpick
