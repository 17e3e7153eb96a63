#pragma once

#include <functional>
#include <string_view>

#include "sigdata/state.h"

// The manager's changes of the list, each saved at once and recorded for undo (undo_history.h). Before the save each checks that the
// database file is still the one this program last loaded or saved; when another program has
// written it since, the file is loaded again, the one change is made on that list, the list is
// saved and reportDatabaseReloaded tells the user, so neither program's sigs are lost silently.

namespace sigdata {

// Called once the list holds the change, before the save (whose report may show over the
// caller's view of the list); the flag tells whether the list was loaded again.
using ListChanged = std::function<void(bool reloaded)>;

// Adds a sig with this text directly after SigCurrent (first in an empty list), makes it current
// and saves. On a reloaded list it goes after the first sig with the text SigCurrent had, or at
// the end when there is none. Returns true when the list was reloaded.
bool AddSig(std::string_view text, const ListChanged& changed = {});

// Removes node (a node of the list) and saves; its neighbour becomes current as unlinkSig says.
// On a reloaded list the first sig with node's text is removed, if there is one (with none, there
// is nothing to save). Returns true when the list was reloaded.
bool DeleteSig(TSigNode* node, const ListChanged& changed = {});

// Gives node (a node of the list) the text, keeps it current, and saves. On a reloaded list the
// first sig with node's old text gets it; when there is none, the text goes in as a new sig at the
// end, so that what the user typed is kept. Returns true when the list was reloaded.
bool ChangeSig(TSigNode* node, std::string_view text, const ListChanged& changed = {});

// For a change the caller makes itself (an import): loads the database again when another program
// has written it since, with SigCurrent on the first sig with the text it had, or on the last sig.
// True when it did; the caller then makes its change, saves, and calls reportDatabaseReloaded.
bool ReloadWhenChangedOutside();
void reportDatabaseReloaded();

}  // namespace sigdata
