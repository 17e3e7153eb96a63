/*
 * Answers the editors' requests through a replaceable function pointer, with cmCancel as the reply
 * when there is nothing to show.
 */
#include "tv/editor/editor_dialog.h"

#include "tv/app/message_box.h"
#include "tv/core/commands.h"

namespace tv {

// The editors call it without a null test, so it must point to a function.
TEditorDialog EditorDialog = DefEditorDialog;

std::uint16_t DefEditorDialog(int, const void*) {
    return cmCancel;
}

std::uint16_t StdEditorDialog(int dialog, const void*) {
    if (dialog == edOutOfMemory) {
        return MessageBox("Not enough memory for this operation.", mfError | mfOKButton);
    }
    if (dialog == edSearchFailed) {
        return MessageBox("Search string not found.", mfError | mfOKButton);
    }
    return cmCancel;
}

}  // namespace tv
