#pragma once

#include <iosfwd>
#include <string_view>

#include "platform/files/run_time_stop.h"

namespace sigdata {

// Reports a run-time stop as one line with the code's text from the error table, for example
// "wrenpick: run-time stop 5 (File access denied): creating ...". A code the table has no text for
// (203, out of memory) is shown by its number alone. Returns the exit status: the code.
int reportRunTimeStop(std::ostream& err, std::string_view program, const files::RunTimeStop& stop);

}  // namespace sigdata
