#pragma once

#include <ostream>

namespace sigdata {
struct SigState;
}

// Changes that stand only in memory, after a save failed or another wrenlist copy held the lock:
// what wrenlist does with them before it leaves or gives up the list.

namespace wrenlist {

// The list or a location holds a change that its file does not.
bool AnyUnsavedChanges(const sigdata::SigState& state);

// The box that asks whether to save again: Yes saves (true once nothing is left unsaved; a failed
// save has shown its box and the user is asked no more this time), No drops the changes (true),
// Cancel keeps them (false). True at once when nothing is unsaved. For Alt+X and for choosing
// another database.
bool SaveOrDropUnsaved(sigdata::SigState& state);

// For an end by a signal or a closed terminal, after the terminal has been restored: one more
// save of whatever is unsaved in `state`, with no box; one line on `err` says how it went.
void SaveUnsavedBeforeTheEnd(sigdata::SigState& state, std::ostream& err);

}  // namespace wrenlist
