/*
 * Translates Esc and Enter into cancel and default-button requests, and ends a modal run on one of
 * four closing commands.
 */
#include "tv/widgets/dialog.h"

namespace tv {

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
    Palette = wpGrayWindow;
    Flags = wfMove | wfClose;
    GrowMode = 0;
}

void TDialog::HandleEvent(TEvent& event) {
    // The window and its controls go first; a key they clear no longer matches the cases below.
    TWindow::HandleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (event.keyDown.keyCode == kbEsc) {
                ClearEvent(event);
                // The command is queued rather than acted on here. It returns as an evCommand
                // event, where the case below ends a modal run and a non-modal dialog leaves it to
                // others.
                PutEvent(MakeCommandEvent(cmCancel, nullptr));
            } else if (event.keyDown.keyCode == kbEnter) {
                ClearEvent(event);
                Message(this, evBroadcast, cmDefault, nullptr);
            }
            break;
        case evCommand:
            switch (event.message.command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    if (State & sfModal) {
                        EndModal(event.message.command);
                        ClearEvent(event);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool TDialog::Valid(std::uint16_t command) {
    // Cancelling skips the controls' own checks, so unfinished input cannot keep the dialog open.
    if (command == cmCancel) return true;
    return TGroup::Valid(command);
}

}  // namespace tv
