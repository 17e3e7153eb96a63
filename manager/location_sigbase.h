#pragma once

#include <string>

namespace wrenlist {

// Creates the chosen sig database as an empty file when it does not exist. A file that exists is
// left as it is, also when it is empty or begins with an end-of-text byte; one that cannot be
// opened for another reason is not replaced (loading it then reports why). Failing to create the
// file is reported with its error box and gives false (nothing is there to load); failing to
// close it after the test is a run-time stop.
bool CreateSigbaseIfMissing(const std::string& path);

}  // namespace wrenlist
