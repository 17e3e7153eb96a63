#pragma once

#include <string>

#include "sigdata/file_roles.h"

// A change of a location reaches SIGSDB.CFG as a change of the list reaches the database (see
// list_commit.h): under the advisory lock among wrenlist copies (on SIGSDB.CFG's folder), the
// file read again when another program has written it since, so that only this program's own
// changes are made on what it holds; a location that could not be saved stays unsaved and is
// written by every later save.

namespace sigdata {

struct LocationResult {
    bool reloaded = false;        // another program's SIGSDB.CFG was read first
    bool busy = false;            // another copy held the lock: nothing was written
    bool saved = false;           // the file now holds every location
    bool otherLocations = false;  // the reload changed a location other than the one set
};

// Sets the location of role (SigsDb, ActiveSig or EmailInfo) to path and saves SIGSDB.CFG. On a
// reload, the other locations take the file's values, except those not saved yet, and the
// database's while the list has unsaved changes (they belong to the database open here).
LocationResult SetLocation(SigState& state, FileRole role, std::string path);

bool LocationsHaveUnsavedChanges(const SigState& state);
// Saves the unsaved locations as SetLocation does. True when none is left.
bool SaveUnsavedLocations(SigState& state);
void ForgetUnsavedLocations(SigState& state);

}  // namespace sigdata
