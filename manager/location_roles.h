#pragma once

#include <string>

#include "sigdata/file_roles.h"

// A location may not name a file that already plays a role it must not share (the active sig file
// written over the database, the database over the e-mail info, ...).

namespace wrenlist {

// False, after a warning box naming the other role, when `path` may not take `role`; the location
// is then left as it was.
bool MayTakeLocation(const sigdata::SigState& state, sigdata::FileRole role,
                     const std::string& path);

// The box for a write of the active sig file that was refused for that reason.
void ReportActiveSigShared(sigdata::FileRole other);

}  // namespace wrenlist
