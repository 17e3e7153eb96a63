#pragma once

#include "sigdata/sig_edits.h"

// Taking back the changes of this run (undo_history.h), newest first, each with one save.

namespace sigdata {

enum class UndoResult {
    Nothing,  // no change left to take back
    Undone,   // the list is as before the change, and saved; SigCurrent shows where
    Gone,     // the sigs of that change are no longer in the list: nothing changed or saved
};

// Takes the newest change back. The list is put back where the change was made; when another
// program has written the database since (it is then loaded again first) or the list does not
// hold the change where it was made, its sigs are found by their text instead. SigCurrent becomes
// the sig put back, or the neighbour of the sigs taken out. It is committed as every change is
// (CommitListChange: the lock, the reload, the save, the reports); `changed` works as for AddSig.
UndoResult UndoLastChange(SigState& state, const ListChanged& changed = {});

}  // namespace sigdata
