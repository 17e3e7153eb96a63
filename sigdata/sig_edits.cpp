#include "sigdata/sig_edits.h"

#include <optional>
#include <string>

#include "sigdata/sig_list.h"

namespace sigdata {
namespace {

void removeSig(TSigNode* node) {
    SigCurrent = node;
    unlinkSig(node);
    releaseSig(node);
}

}  // namespace

bool AddSig(std::string_view text, const ListChanged& changed) {
    const std::string added(text);
    auto add = [&added](bool) -> RedoByText {
        const std::optional<std::string> after = currentAnchor();
        insertAfterCurrent(newSigNode(added));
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
        removeSig(target);
        return [removed] {
            if (TSigNode* again = findSigText(removed)) removeSig(again);
        };
    };
    return CommitListChange(remove, changed).reloaded;
}

}  // namespace sigdata
