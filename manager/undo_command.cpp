#include "manager/undo_command.h"

#include "manager/command_context.h"
#include "manager/messages.h"
#include "manager/sig_window_openings.h"
#include "sigdata/sig_undo.h"

namespace wrenlist {

using namespace tv;

void UndoLastChange(const CommandContext& context) {
    // The window shows the list before the save can report anything.
    const sigdata::UndoResult result =
        sigdata::UndoLastChange(context.state(), [&context](bool) { ShowUndoneChange(context); });
    if (result == sigdata::UndoResult::Gone)
        context.messageBox(kUndoGoneWarning, mfWarning | mfOKButton);
}

}  // namespace wrenlist
