#include "sigdata/sig_position.h"

namespace sigdata {
namespace {

// Compared, never followed: the node may have been released since (forgetPosition is called
// when that happens, but a stale pointer is still never read).
const TSigNode* knownNode = nullptr;
std::size_t knownIndex = 0;
std::size_t walks = 0;

}  // namespace

std::size_t currentIndex() {
    const TSigNode* current = SigCurrent;
    if (!current) return SigCount;
    if (current == knownNode) return knownIndex;
    std::size_t index = 0;
    if (knownNode && current->Prev == knownNode) {
        index = knownIndex + 1;
    } else if (knownNode && current->Next == knownNode && knownIndex > 0) {
        index = knownIndex - 1;
    } else if (!current->Prev) {
        index = 0;
    } else if (!current->Next && SigCount > 0) {
        index = SigCount - 1;
    } else {
        ++walks;
        for (const TSigNode* n = current->Prev; n; n = n->Prev) ++index;
    }
    knownNode = current;
    knownIndex = index;
    return index;
}

void notePosition(const TSigNode* node, std::size_t index) {
    knownNode = node;
    knownIndex = index;
}

void detail::forgetPosition() {
    knownNode = nullptr;
    knownIndex = 0;
}

std::size_t detail::positionWalks() {
    return walks;
}

}  // namespace sigdata
