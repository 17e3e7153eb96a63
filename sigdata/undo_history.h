#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sigdata/sig_keys.h"
#include "sigdata/state.h"
#include "sigdata/undo_step.h"

// The changes of the list made in this run, newest last, so that they can be taken back one at a
// time. A step keeps only what it needs to put the list back: the text of a sig that was deleted
// or changed, and a key for each sig it brought in.

namespace sigdata {

void recordChange(SigState& state, UndoStep step);
bool canUndo(const SigState& state);
// Takes the newest step off the history; the history must not be empty.
UndoStep takeLastChange(SigState& state);
// The changes belong to one database: choosing another one forgets them.
void forgetUndoHistory(SigState& state);

namespace detail {
const std::vector<UndoStep>& undoHistory(const SigState& state);
}  // namespace detail

}  // namespace sigdata
