#include "manager/find_command.h"

#include <optional>
#include <string>

#include "manager/command_context.h"
#include "manager/find_dialog.h"
#include "manager/history_ids.h"
#include "manager/sig_window_openings.h"
#include "sigdata/sig_search.h"
#include "sigdata/state.h"
#include "tv/editor/editor_dialog.h"
#include "tv/widgets/history_list.h"

namespace wrenlist {
namespace {

// What Find Next looks for: the text of the last Find Sig, the newest in the dialog's history.
std::string lastSearch() {
    return tv::historyStr(kFindHistoryId, 0);
}

void findAndShow(const CommandContext& context, const std::string& text) {
    if (text.empty() || !context.state().SigHead) return;
    if (!sigdata::findAfterCurrent(context.state(), text)) {
        // The windowing layer's own report, as its editors give it.
        tv::EditorDialog(tv::edSearchFailed, nullptr);
        return;
    }
    ShowCurrentSigInWindow(context);
}

}  // namespace

void FindSig(const CommandContext& context) {
    if (!context.state().SigHead) return;
    std::optional<std::string> text = AskFindText(context, lastSearch());
    if (!text || text->empty()) return;
    // The dialog's OK has put the text first in its history.
    findAndShow(context, *text);
}

void FindNextSig(const CommandContext& context) {
    const std::string text = lastSearch();
    if (text.empty()) {
        FindSig(context);
        return;
    }
    findAndShow(context, text);
}

}  // namespace wrenlist
