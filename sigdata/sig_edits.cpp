#include "sigdata/sig_edits.h"

#include <optional>
#include <string>

#include "sigdata/sig_list.h"
#include "sigdata/sig_position.h"
#include "sigdata/undo_history.h"

namespace sigdata {
namespace {

void removeSig(TSigNode* node) {
    sigState().SigCurrent = node;
    unlinkSig(node);
    releaseSig(node);
}

TSigNode* lastNode() {
    TSigNode* node = sigState().SigHead;
    while (node && node->Next) node = node->Next;
    return node;
}

// The sig just added at SigCurrent, for undo.
void recordAdded() {
    recordChange({ChangeKind::Added, currentIndex(), {}, {keyOf(nodeText(sigState().SigCurrent))}});
}

}  // namespace

bool AddSig(std::string_view text, const ListChanged& changed) {
    const std::string added(text);
    auto add = [&added](bool) -> RedoByText {
        const std::optional<std::string> after = currentAnchor();
        insertAfterCurrent(newSigNode(added));
        recordAdded();
        return [added, after] {
            placeCurrentAfter(after);
            insertAfterCurrent(newSigNode(added));
        };
    };
    return CommitListChange(add, changed).reloaded;
}

bool DeleteSig(TSigNode* node, const ListChanged& changed) {
    const std::string removed = sigText(node);
    auto remove = [node, &removed](bool reloaded) -> RedoByText {
        TSigNode* target = reloaded ? findSigText(removed) : node;
        if (!target) return {};
        sigState().SigCurrent = target;
        recordChange({ChangeKind::Deleted, currentIndex(), removed, {}});
        removeSig(target);
        return [removed] {
            if (TSigNode* again = findSigText(removed)) removeSig(again);
        };
    };
    return CommitListChange(remove, changed).reloaded;
}

bool ChangeSig(TSigNode* node, std::string_view text, const ListChanged& changed) {
    const std::string old = sigText(node);
    const std::string changedText(text);
    auto change = [node, &old, &changedText](bool reloaded) -> RedoByText {
        TSigNode* target = reloaded ? findSigText(old) : node;
        if (target) {
            replaceSigText(target, changedText);
            sigState().SigCurrent = target;
            recordChange(
                {ChangeKind::Changed, currentIndex(), old, {keyOf(nodeText(target))}});
        } else {
            // Its sig is gone: what the user typed is kept, as a new sig at the end.
            sigState().SigCurrent = lastNode();
            insertAfterCurrent(newSigNode(changedText));
            recordAdded();
        }
        return [old, changedText] {
            if (TSigNode* again = findSigText(old)) {
                replaceSigText(again, changedText);
                sigState().SigCurrent = again;
                return;
            }
            sigState().SigCurrent = lastNode();
            insertAfterCurrent(newSigNode(changedText));
        };
    };
    return CommitListChange(change, changed).reloaded;
}

}  // namespace sigdata
