#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sigdata/sig_keys.h"

// One change of the list as the undo history keeps it (undo_history.h).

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

}  // namespace sigdata
