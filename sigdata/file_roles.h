#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sigdata/file_role.h"
#include "sigdata/state.h"

namespace sigdata {

// The role, held now by another location, of the file that `path` names, when that file may not
// also take `role`; nothing when it may. Empty locations hold no file.
std::optional<FileRole> sharedFileRole(const SigState& state, FileRole role,
                                       const std::string& path);

// The role of the location whose file `path` names (the same file, also through a link), or
// nothing: a file the programs do not know by a location.
std::optional<FileRole> heldFileRole(const SigState& state, const std::string& path);

// "the sig database", "the active sig file", "the e-mail info file", "SIGSDB.CFG".
std::string_view fileRoleName(FileRole role);

}  // namespace sigdata
