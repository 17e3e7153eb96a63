#include "sigdata/sig_undo.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "sigdata/list_commit.h"
#include "sigdata/sig_list.h"
#include "sigdata/sig_position.h"
#include "sigdata/undo_history.h"

namespace sigdata {
namespace {

std::size_t distance(std::size_t a, std::size_t b) {
    return a > b ? a - b : b - a;
}

// The node with key nearest to index, or nothing.
TSigNode* findKey(const SigState& state, SigKey key, std::size_t index) {
    TSigNode* best = nullptr;
    std::size_t bestIndex = 0;
    std::size_t i = 0;
    for (TSigNode* node = state.SigHead; node; node = node->Next, ++i) {
        if (keyOf(nodeText(node)) != key) continue;
        if (!best || distance(i, index) < distance(bestIndex, index)) {
            best = node;
            bestIndex = i;
        }
        if (i >= index) break;  // none later can be nearer
    }
    return best;
}

// The node with key: where the change left it, or else the nearest one.
TSigNode* locate(const SigState& state, SigKey key, std::size_t index) {
    TSigNode* node = nodeAt(state, index);
    if (node && keyOf(nodeText(node)) == key) return node;
    return findKey(state, key, index);
}

// Takes node out; its neighbour (the one before, else the one after) becomes current.
void takeOut(SigState& state, TSigNode* node) {
    state.SigCurrent = node;
    unlinkSig(state, node);
    releaseSig(state, node);
}

bool undoAdded(SigState& state, const UndoStep& step) {
    TSigNode* node = locate(state, step.keys.front(), step.index);
    if (!node) return false;
    takeOut(state, node);
    return true;
}

bool undoDeleted(SigState& state, const UndoStep& step) {
    // Back where it stood: after the sig that is now at index - 1 (first when index is 0).
    const std::size_t at = std::min(step.index, state.SigCount);
    state.SigCurrent = at == 0 ? nullptr : nodeAt(state, at - 1);
    if (state.SigCurrent) notePosition(state, state.SigCurrent, at - 1);
    insertAfterCurrent(state, newSigNode(state, step.text));
    return true;
}

bool undoChanged(SigState& state, const UndoStep& step) {
    TSigNode* node = locate(state, step.keys.front(), step.index);
    if (!node) return false;
    replaceSigText(state, node, step.text);
    state.SigCurrent = node;
    return true;
}

// The imported run where the import put it, when the list still holds it there whole.
TSigNode* runAt(const SigState& state, const UndoStep& step) {
    TSigNode* first = nodeAt(state, step.index);
    TSigNode* node = first;
    for (SigKey key : step.keys) {
        if (!node || keyOf(nodeText(node)) != key) return nullptr;
        node = node->Next;
    }
    return first;
}

bool undoImported(SigState& state, const UndoStep& step) {
    if (TSigNode* node = runAt(state, step)) {
        TSigNode* before = node->Prev;
        for (std::size_t i = 0; i < step.keys.size(); ++i) {
            TSigNode* next = node->Next;
            state.SigCurrent = nullptr;
            unlinkSig(state, node);
            releaseSig(state, node);
            node = next;
        }
        state.SigCurrent = before ? before : node;
        return true;
    }
    // Found by text: each imported sig once, wherever it is now.
    std::unordered_map<SigKey, std::size_t> wanted;
    for (SigKey key : step.keys) ++wanted[key];
    // The sig before the first one taken out is never taken out itself (the walk passed it).
    TSigNode* before = nullptr;
    bool any = false;
    for (TSigNode* node = state.SigHead; node;) {
        TSigNode* next = node->Next;
        auto it = wanted.find(keyOf(nodeText(node)));
        if (it != wanted.end() && it->second > 0) {
            --it->second;
            if (!any) before = node->Prev;
            any = true;
            state.SigCurrent = nullptr;
            unlinkSig(state, node);
            releaseSig(state, node);
        }
        node = next;
    }
    if (!any) return false;
    state.SigCurrent = before ? before : state.SigHead;
    return true;
}

bool undo(SigState& state, const UndoStep& step) {
    switch (step.kind) {
        case ChangeKind::Added:
            return undoAdded(state, step);
        case ChangeKind::Deleted:
            return undoDeleted(state, step);
        case ChangeKind::Changed:
            return undoChanged(state, step);
        case ChangeKind::Imported:
            return undoImported(state, step);
    }
    return false;
}

}  // namespace

UndoResult UndoLastChange(SigState& state, const ListChanged& changed) {
    if (!canUndo(state)) return UndoResult::Nothing;
    const auto step = std::make_shared<const UndoStep>(takeLastChange(state));
    bool done = false;
    CommitListChange(
        state,
        [&state, &done, &step](bool) -> RedoByText {
            done = undo(state, *step);
            if (!done) return {};
            // On a list read anew the step finds its sigs by text, in the state it was taken from.
            return [&state, step] { undo(state, *step); };
        },
        [&done, &changed](bool reloaded) {
            // Nothing to show when nothing changed.
            if (changed && (done || reloaded)) changed(reloaded);
        });
    return done ? UndoResult::Undone : UndoResult::Gone;
}

}  // namespace sigdata
