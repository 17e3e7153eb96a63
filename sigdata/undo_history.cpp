/*
 * Keeps the undo steps as a stack inside the state's caches: recordChange pushes, takeLastChange
 * pops, and canUndo is the check to make before popping.
 */
#include "sigdata/undo_history.h"

#include <utility>

#include "sigdata/state.h"

namespace sigdata {

void recordChange(SigState& state, UndoStep step) {
    state.caches().undoSteps.push_back(std::move(step));
}

bool canUndo(const SigState& state) {
    return !state.caches().undoSteps.empty();
}

UndoStep takeLastChange(SigState& state) {
    std::vector<UndoStep>& history = state.caches().undoSteps;
    // Moved out first, since pop_back destroys the element; back() on an empty vector is
    // undefined.
    UndoStep step = std::move(history.back());
    history.pop_back();
    return step;
}

void forgetUndoHistory(SigState& state) {
    // Gives the memory back too: an import's keys may be many.
    std::vector<UndoStep>().swap(state.caches().undoSteps);
}

const std::vector<UndoStep>& detail::undoHistory(const SigState& state) {
    return state.caches().undoSteps;
}

}  // namespace sigdata
