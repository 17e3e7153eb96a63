/*
 * Edits the doubly linked list of sigs one node at a time, with nodes and texts taken from and
 * given back to the state's store. A node is made, linked, unlinked and only then released.
 * Linking and unlinking keep SigHead, SigCurrent, SigCount and the remembered position in step, so
 * these must change together.
 */
#include "sigdata/sig_list.h"

#include <cstring>

#include "sigdata/sig_position.h"
#include "sigdata/sig_store.h"

namespace sigdata {

TSigNode* newSigNode(SigState& state, std::string_view text) {
    if (text.size() > kMaxRecordChars) text = text.substr(0, kMaxRecordChars);
    const char* block = state.store().ownText(text);
    TSigNode* node = state.store().takeNode();
    *node = TSigNode{block, nullptr, nullptr};
    return node;
}

void insertAfterCurrent(SigState& state, TSigNode* node) {
    // Worked out before any link changes, while SigCurrent is still the old node: with the current
    // sig at 4 the new one gets 5.
    const std::size_t index = state.SigHead && state.SigCurrent ? currentIndex(state) + 1 : 0;
    if (!state.SigHead || !state.SigCurrent) {
        // An empty list (or one with no current node): the node goes first.
        node->Prev = nullptr;
        node->Next = state.SigHead;
        if (state.SigHead) state.SigHead->Prev = node;
        state.SigHead = node;
    } else {
        node->Prev = state.SigCurrent;
        node->Next = state.SigCurrent->Next;
        if (node->Next) node->Next->Prev = node;
        state.SigCurrent->Next = node;
    }
    state.SigCurrent = node;
    ++state.SigCount;
    notePosition(state, node, index);
}

void unlinkSig(SigState& state, TSigNode* node) {
    const bool wasCurrent = state.SigCurrent == node;
    const std::size_t index = wasCurrent ? currentIndex(state) : 0;
    const bool hadPrev = node->Prev != nullptr;
    if (node->Prev)
        node->Prev->Next = node->Next;
    else
        state.SigHead = node->Next;
    if (node->Next) node->Next->Prev = node->Prev;
    if (state.SigCurrent == node) state.SigCurrent = node->Prev ? node->Prev : node->Next;
    node->Next = node->Prev = nullptr;
    // The count is unsigned: taking 1 from 0 would wrap to a huge number.
    if (state.SigCount > 0) --state.SigCount;
    if (wasCurrent && state.SigCurrent) {
        // With current at 3, its Prev takes over at 2; a removed head at 0 leaves its Next, which
        // moves down to 0.
        notePosition(state, state.SigCurrent, hadPrev ? index - 1 : index);
    } else if (!wasCurrent) {
        // The remembered node may lie after the one removed.
        detail::forgetPosition(state);
    }
}

void releaseSig(SigState& state, TSigNode* node) {
    if (!node) return;
    state.store().releaseText(node->Text);
    state.store().giveBackNode(node);
}

std::string_view nodeText(const TSigNode* node) {
    return {node->Text, strnlen(node->Text, kMaxRecordChars)};
}

void replaceSigText(SigState& state, TSigNode* node, std::string_view text) {
    if (text.size() > kMaxRecordChars) text = text.substr(0, kMaxRecordChars);
    // Copied before the old text is released, so a failed copy leaves the node as it was.
    const char* block = state.store().ownText(text);
    state.store().releaseText(node->Text);
    node->Text = block;
}

TSigNode* nodeAt(const SigState& state, std::size_t index) {
    TSigNode* node = state.SigHead;
    while (node && index-- > 0) node = node->Next;
    return node;
}

}  // namespace sigdata
