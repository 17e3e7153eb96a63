#include "manager/undo_command.h"

#include "manager/messages.h"
#include "manager/sig_app.h"
#include "manager/sig_window_openings.h"
#include "sigdata/sig_undo.h"
#include "tv/app/message_box.h"

namespace wrenlist {

using namespace tv;

void UndoLastChange(TSigApp& app) {
    // The window shows the list before the save can report anything.
    const sigdata::UndoResult result =
        sigdata::UndoLastChange([&app](bool) { ShowUndoneChange(app); });
    if (result == sigdata::UndoResult::Gone) MessageBox(kUndoGoneWarning, mfWarning | mfOKButton);
}

}  // namespace wrenlist
