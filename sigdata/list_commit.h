#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sigdata/state.h"

// The one way a change of the list reaches the database file. Every change (add, delete, import,
// and any new kind) is a ListChange handed to CommitListChange, which:
//   1. takes the advisory lock among wrenlist copies on the database's folder (wrenpick never
//      takes it), waiting a moment for another copy's save;
//   2. when another program has written the file since this program last loaded or saved it,
//      loads it again and makes every unsaved change again on it, by text;
//   3. makes the change, and tells the caller (so that a window can show the list);
//   4. saves the whole list when anything is unsaved;
//   5. lets go of the lock, then reports: an I/O error box, the reloaded box, the busy box.
// A change that could not be saved (a failed save, or another copy holding the lock) stays in the
// list and in the unsaved changes: every later commit writes it, and a reload keeps it.

namespace sigdata {

// Makes a change again on a list that was loaded anew, by the texts it names (the nodes it was
// made on are gone). Runs with SigCurrent anywhere; leaves it where the change puts it.
using RedoByText = std::function<void()>;

// Makes one change of the list. `reloaded`: the list was just loaded anew, so nodes taken before
// are gone and the change finds its sigs by text. Returns how to make it again on a later reload,
// or an empty function when it changed nothing (then nothing is saved for it).
using ListChange = std::function<RedoByText(bool reloaded)>;

// Called once the list holds the change, before the save (whose report may show over the
// caller's view of the list); the flag tells whether the list was loaded again.
using ListChanged = std::function<void(bool reloaded)>;

struct CommitResult {
    bool reloaded = false;  // another program's save was loaded first
    bool busy = false;      // another copy held the lock: nothing was written
    bool saved = false;     // the file now holds the whole list
};

CommitResult CommitListChange(SigState& state, const ListChange& change,
                              const ListChanged& changed = {});

// Whether the list holds changes that the file does not.
bool ListHasUnsavedChanges(const SigState& state);

// Saves the unsaved changes as a commit without a change does. True when none is left.
bool SaveUnsavedList(SigState& state);

// Drops the unsaved changes: the list is given up (another database is chosen).
void ForgetUnsavedList(SigState& state);

// Helpers for changes that find their sigs by text.
std::string sigText(const TSigNode* node);
// The first node with this text, or nothing.
TSigNode* findSigText(const SigState& state, const std::string& text);
// SigCurrent onto the first sig with this text, or the last sig when there is none; with no text
// (the change was made at the head of the list) onto nothing, so an insert goes first.
void placeCurrentAfter(SigState& state, const std::optional<std::string>& text);
// The text of SigCurrent, or nothing: where a change made after SigCurrent is made again.
std::optional<std::string> currentAnchor(const SigState& state);

}  // namespace sigdata
