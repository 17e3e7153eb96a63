/*
 * Adds, deletes and changes sigs by handing CommitListChange a function that makes the change,
 * records it for undo and returns a redo. That function works on the node it was given, or, when
 * told the list was reloaded, on the first sig with the old text. The redo knows sigs by their
 * text alone and records no undo step.
 */
#include "sigdata/sig_edits.h"

#include <optional>
#include <string>

#include "sigdata/sig_list.h"
#include "sigdata/sig_position.h"
#include "sigdata/undo_history.h"

namespace sigdata {
namespace {

void removeSig(SigState& state, TSigNode* node) {
    state.SigCurrent = node;
    unlinkSig(state, node);
    releaseSig(state, node);
}

TSigNode* lastNode(const SigState& state) {
    TSigNode* node = state.SigHead;
    while (node && node->Next) node = node->Next;
    return node;
}

// The sig just added at SigCurrent, for undo.
void recordAdded(SigState& state) {
    recordChange(state,
                 {ChangeKind::Added, currentIndex(state), {}, {keyOf(nodeText(state.SigCurrent))}});
}

}  // namespace

// Each change and its redo work on the state they were made for: a redo is kept in that state's
// unsaved changes and runs only on its reload.

bool AddSig(SigState& state, std::string_view text, const ListChanged& changed) {
    const std::string added(text);
    auto add = [&state, &added](bool) -> RedoByText {
        // Taken before the insert, which makes the new sig current and would turn it into its own
        // anchor.
        const std::optional<std::string> after = currentAnchor(state);
        insertAfterCurrent(state, newSigNode(state, added));
        recordAdded(state);
        // The redo holds copies of the texts, since it can outlive this call and its locals; only
        // the state is kept by reference.
        return [&state, added, after] {
            placeCurrentAfter(state, after);
            insertAfterCurrent(state, newSigNode(state, added));
        };
    };
    return CommitListChange(state, add, changed).reloaded;
}

bool DeleteSig(SigState& state, TSigNode* node, const ListChanged& changed) {
    const std::string removed = sigText(node);
    auto remove = [&state, node, &removed](bool reloaded) -> RedoByText {
        // After a reload node belongs to the old list and must not be followed, so the text copied
        // at the start finds the sig.
        TSigNode* target = reloaded ? findSigText(state, removed) : node;
        if (!target) return {};
        state.SigCurrent = target;
        // Recorded while target is still linked, because removing it moves SigCurrent and the
        // index would then be a neighbour's.
        recordChange(state, {ChangeKind::Deleted, currentIndex(state), removed, {}});
        removeSig(state, target);
        return [&state, removed] {
            if (TSigNode* again = findSigText(state, removed)) removeSig(state, again);
        };
    };
    return CommitListChange(state, remove, changed).reloaded;
}

bool ChangeSig(SigState& state, TSigNode* node, std::string_view text, const ListChanged& changed) {
    const std::string old = sigText(node);
    const std::string changedText(text);
    auto change = [&state, node, &old, &changedText](bool reloaded) -> RedoByText {
        TSigNode* target = reloaded ? findSigText(state, old) : node;
        if (target) {
            replaceSigText(state, target, changedText);
            state.SigCurrent = target;
            // Here the node already holds the new text, so the key is that of the new text, while
            // old carries the previous one.
            recordChange(
                state, {ChangeKind::Changed, currentIndex(state), old, {keyOf(nodeText(target))}});
        } else {
            // Its sig is gone: what the user typed is kept, as a new sig at the end.
            state.SigCurrent = lastNode(state);
            insertAfterCurrent(state, newSigNode(state, changedText));
            recordAdded(state);
        }
        return [&state, old, changedText] {
            if (TSigNode* again = findSigText(state, old)) {
                replaceSigText(state, again, changedText);
                state.SigCurrent = again;
                return;
            }
            state.SigCurrent = lastNode(state);
            insertAfterCurrent(state, newSigNode(state, changedText));
        };
    };
    return CommitListChange(state, change, changed).reloaded;
}

}  // namespace sigdata
