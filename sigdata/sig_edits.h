#pragma once

#include <string_view>

#include "sigdata/list_commit.h"
#include "sigdata/state.h"

// The manager's changes of the list by the sig window, each committed at once (CommitListChange)
// and recorded for undo (undo_history.h): when another program has written the database since,
// the file is loaded again and the change made on that list, so neither program's sigs are lost
// silently.

namespace sigdata {

// Adds a sig with this text directly after SigCurrent (first in an empty list), makes it current
// and saves. On a reloaded list it goes after the first sig with the text SigCurrent had, or at
// the end when there is none. Returns true when the list was reloaded.
bool AddSig(SigState& state, std::string_view text, const ListChanged& changed = {});

// Removes node (a node of the list) and saves; its neighbour becomes current as unlinkSig says.
// On a reloaded list the first sig with node's text is removed, if there is one (with none, there
// is nothing to save). Returns true when the list was reloaded.
bool DeleteSig(SigState& state, TSigNode* node, const ListChanged& changed = {});

// Gives node (a node of the list) the text, keeps it current, and saves. On a reloaded list the
// first sig with node's old text gets it; when there is none, the text goes in as a new sig at the
// end, so that what the user typed is kept. Returns true when the list was reloaded.
bool ChangeSig(SigState& state, TSigNode* node, std::string_view text,
               const ListChanged& changed = {});

}  // namespace sigdata
