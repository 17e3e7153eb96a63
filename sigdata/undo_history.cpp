#include "sigdata/undo_history.h"

#include <utility>

#include "sigdata/state.h"

namespace sigdata {
namespace {

std::vector<UndoStep>& history() {
    return detail::caches().undoSteps;
}

}  // namespace

void recordChange(UndoStep step) {
    history().push_back(std::move(step));
}

bool canUndo() {
    return !history().empty();
}

UndoStep takeLastChange() {
    UndoStep step = std::move(history().back());
    history().pop_back();
    return step;
}

void forgetUndoHistory() {
    // Gives the memory back too: an import's keys may be many.
    std::vector<UndoStep>().swap(history());
}

const std::vector<UndoStep>& detail::undoHistory() {
    return history();
}

}  // namespace sigdata
