#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sigdata/sig_keys.h"

// The changes of the list made in this run, newest last, so that they can be taken back one at a
// time. A step keeps only what it needs to put the list back: the text of a sig that was deleted
// or changed, and a key for each sig it brought in.

namespace sigdata {

enum class ChangeKind {
    Added,     // one sig came in at index; keys: its key
    Deleted,   // the sig with text stood at index
    Changed,   // the sig at index had text before; keys: the key of its text after
    Imported,  // keys.size() sigs came in from index on, in order; keys: one for each
};

struct UndoStep {
    ChangeKind kind = ChangeKind::Added;
    std::size_t index = 0;
    std::string text;
    std::vector<SigKey> keys;
};

void recordChange(UndoStep step);
bool canUndo();
// Takes the newest step off the history; the history must not be empty.
UndoStep takeLastChange();
// The changes belong to one database: choosing another one forgets them.
void forgetUndoHistory();

namespace detail {
const std::vector<UndoStep>& undoHistory();
}  // namespace detail

}  // namespace sigdata
