/*
 * Answers where SigCurrent stands by remembering one node and its index. currentIndex compares the
 * current node and its neighbours with that note, then tries the list's ends, and renews the note
 * with whatever it finds.
 */
#include "sigdata/sig_position.h"

#include "sigdata/state.h"

namespace sigdata {
std::size_t currentIndex(SigState& state) {
    detail::NotedPosition& noted = state.caches().position;
    const TSigNode* current = state.SigCurrent;
    if (!current) return state.SigCount;
    if (current == noted.node) return noted.index;
    std::size_t index = 0;
    if (noted.node && current->Prev == noted.node) {
        index = noted.index + 1;
    } else if (noted.node && current->Next == noted.node && noted.index > 0) {
        index = noted.index - 1;
    } else if (!current->Prev) {
        index = 0;
    } else if (!current->Next && state.SigCount > 0) {
        // No next node means the tail: with 5 sigs the index is 4, so SigCount must already match
        // the list.
        index = state.SigCount - 1;
    } else {
        ++noted.walks;
        for (const TSigNode* n = current->Prev; n; n = n->Prev) ++index;
    }
    noted.node = current;
    noted.index = index;
    return index;
}

void notePosition(SigState& state, const TSigNode* node, std::size_t index) {
    state.caches().position.node = node;
    state.caches().position.index = index;
}

void detail::forgetPosition(SigState& state) {
    state.caches().position.node = nullptr;
    state.caches().position.index = 0;
}

std::size_t detail::positionWalks(const SigState& state) {
    return state.caches().position.walks;
}

}  // namespace sigdata
