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
TSigNode* findKey(SigKey key, std::size_t index) {
    TSigNode* best = nullptr;
    std::size_t bestIndex = 0;
    std::size_t i = 0;
    for (TSigNode* node = sigState().SigHead; node; node = node->Next, ++i) {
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
TSigNode* locate(SigKey key, std::size_t index) {
    TSigNode* node = nodeAt(index);
    if (node && keyOf(nodeText(node)) == key) return node;
    return findKey(key, index);
}

// Takes node out; its neighbour (the one before, else the one after) becomes current.
void takeOut(TSigNode* node) {
    sigState().SigCurrent = node;
    unlinkSig(node);
    releaseSig(node);
}

bool undoAdded(const UndoStep& step) {
    TSigNode* node = locate(step.keys.front(), step.index);
    if (!node) return false;
    takeOut(node);
    return true;
}

bool undoDeleted(const UndoStep& step) {
    SigState& state = sigState();
    // Back where it stood: after the sig that is now at index - 1 (first when index is 0).
    const std::size_t at = std::min(step.index, state.SigCount);
    state.SigCurrent = at == 0 ? nullptr : nodeAt(at - 1);
    if (state.SigCurrent) notePosition(state.SigCurrent, at - 1);
    insertAfterCurrent(newSigNode(step.text));
    return true;
}

bool undoChanged(const UndoStep& step) {
    TSigNode* node = locate(step.keys.front(), step.index);
    if (!node) return false;
    replaceSigText(node, step.text);
    sigState().SigCurrent = node;
    return true;
}

// The imported run where the import put it, when the list still holds it there whole.
TSigNode* runAt(const UndoStep& step) {
    TSigNode* first = nodeAt(step.index);
    TSigNode* node = first;
    for (SigKey key : step.keys) {
        if (!node || keyOf(nodeText(node)) != key) return nullptr;
        node = node->Next;
    }
    return first;
}

bool undoImported(const UndoStep& step) {
    SigState& state = sigState();
    if (TSigNode* node = runAt(step)) {
        TSigNode* before = node->Prev;
        for (std::size_t i = 0; i < step.keys.size(); ++i) {
            TSigNode* next = node->Next;
            state.SigCurrent = nullptr;
            unlinkSig(node);
            releaseSig(node);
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
            unlinkSig(node);
            releaseSig(node);
        }
        node = next;
    }
    if (!any) return false;
    state.SigCurrent = before ? before : state.SigHead;
    return true;
}

bool undo(const UndoStep& step) {
    switch (step.kind) {
        case ChangeKind::Added:
            return undoAdded(step);
        case ChangeKind::Deleted:
            return undoDeleted(step);
        case ChangeKind::Changed:
            return undoChanged(step);
        case ChangeKind::Imported:
            return undoImported(step);
    }
    return false;
}

}  // namespace

UndoResult UndoLastChange(const ListChanged& changed) {
    if (!canUndo()) return UndoResult::Nothing;
    const auto step = std::make_shared<const UndoStep>(takeLastChange());
    bool done = false;
    CommitListChange(
        [&done, &step](bool) -> RedoByText {
            done = undo(*step);
            if (!done) return {};
            // On a list read anew the step finds its sigs by text.
            return [step] { undo(*step); };
        },
        [&done, &changed](bool reloaded) {
            // Nothing to show when nothing changed.
            if (changed && (done || reloaded)) changed(reloaded);
        });
    return done ? UndoResult::Undone : UndoResult::Gone;
}

}  // namespace sigdata
