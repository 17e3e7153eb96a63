/*
 * Draws a push button and turns mouse, key and broadcast input into one call of Press, which
 * issues the command. The buttons of an owner settle by broadcast which of them is the default: a
 * focused button without bfDefault grabs the role, and the bfDefault button gives it up until the
 * release. The disabled state follows the command set through cmCommandSetChanged, and Press
 * checks the command once more itself.
 */
#include "tv/widgets/button.h"

#include <algorithm>

#include "tv/core/group.h"

namespace tv {

TButton::TButton(const TRect& bounds, std::string_view title, std::uint16_t command,
                 std::uint8_t flags)
    : TView(bounds),
      Title(title),
      Command(command),
      Flags(flags),
      AmDefault((flags & bfDefault) != 0) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    if (!CommandEnabled(command)) State |= sfDisabled;
}

void TButton::Draw() {
    const int w = Size.x;
    const int h = Size.y;
    if (w <= 0 || h <= 0) return;
    const bool disabled = (State & sfDisabled) != 0;
    Attr face = Attr::ButtonNormal;
    if (disabled) {
        face = Attr::ButtonDisabled;
    } else if (State & sfFocused) {
        face = Attr::ButtonSelected;
    } else if (AmDefault) {
        face = Attr::ButtonDefault;
    }
    const Attr hot = disabled ? Attr::ButtonDisabled : Attr::ButtonHot;
    // The last column and the last row are kept for the shadow when there is room. A 10 by 2
    // button has a face of 9 columns and 1 row, and a title 2 columns wide starts at (9 - 2) / 2 =
    // 3.
    const int faceWidth = std::max(1, w - 1);
    const int faceRows = std::max(1, h - 1);
    // The pressed look moves the face one column right, over the shadow column, and leaves the
    // shadow out.
    const int shift = pressedLook_ ? 1 : 0;
    const int titleRow = (faceRows - 1) / 2;

    for (int y = 0; y < faceRows; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', Attr::DialogInterior, w);
        b.MoveChar(shift, U' ', face, faceWidth);
        if (y == titleRow) {
            const int textWidth = CStrLen(Title);
            const int x = (Flags & bfLeftJust) ? 1 : std::max(0, (faceWidth - textWidth) / 2);
            b.MoveCStr(shift + x, Title, face, hot, faceWidth - x);
        }
        if (!pressedLook_) {
            b.MoveChar(w - 1, y == 0 ? U'▄' : U'█', Attr::ButtonShadow, 1);
        }
        WriteLine(0, y, w, 1, b);
    }
    if (h >= 2) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', Attr::DialogInterior, w);
        if (!pressedLook_) b.MoveChar(1, U'▀', Attr::ButtonShadow, w - 1);
        WriteLine(0, h - 1, w, 1, b);
    }
}

// Alt with the hot letter counts in whatever phase the key arrives. The bare letter counts only in
// the post-process phase, after the focused view had its chance, so typing into a text field does
// not press buttons. Space needs both the focus and the focused phase.
bool TButton::takesKey(const TEvent& event) const {
    const std::uint16_t key = event.keyDown.keyCode;
    const char hot = HotLetter(Title);
    if (hot && GetAltCode(hot) == key) return true;
    if (hot && Owner && Owner->Phase == phPostProcess && GetCharCode(key) == hot &&
        !(event.keyDown.controlKeyState & (kbCtrlShift | kbAltShift))) {
        return true;
    }
    return (State & sfFocused) && Owner && Owner->Phase == phFocused && key == kbSpace;
}

void TButton::trackMouse(TEvent& event) {
    pressedLook_ = true;
    bool inside = true;
    while (MouseEvent(event, evMouseMove)) {
        inside = MouseInView(event.mouse.where);
        pressedLook_ = inside;
        DrawView();
    }
    // The position is tested again after the loop, because the last event may lie elsewhere than
    // the last move. Press runs after the normal look is restored.
    inside = inside && MouseInView(event.mouse.where);
    pressedLook_ = false;
    DrawView();
    if (inside) Press();
}

void TButton::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown:
            if (!(State & sfDisabled)) trackMouse(event);
            // A click on a disabled button is consumed too, so it goes no further.
            ClearEvent(event);
            break;
        case evKeyDown:
            if (!(State & sfDisabled) && takesKey(event)) {
                ClearEvent(event);
                Press();
            }
            break;
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    if (AmDefault && !(State & sfDisabled)) {
                        // Clearing the broadcast marks it as taken, so that one Enter presses one
                        // button.
                        ClearEvent(event);
                        Press();
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    // Only the bfDefault button answers, and the event stays uncleared. The button
                    // that sent the broadcast lacks the flag and so ignores its own message.
                    if (Flags & bfDefault) {
                        AmDefault = event.message.command == cmReleaseDefault;
                        DrawView();
                    }
                    break;
                case cmCommandSetChanged: {
                    const bool disabled = !CommandEnabled(Command);
                    if (disabled != ((State & sfDisabled) != 0)) SetState(sfDisabled, disabled);
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void TButton::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Focus changes drive the default role: gaining the focus grabs it, losing the focus releases
    // it.
    if (aState & sfFocused) MakeDefault(enable);
}

void TButton::MakeDefault(bool enable) {
    if (Flags & bfDefault) return;
    if (Owner) Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

void TButton::Press() {
    if (!CommandEnabled(Command)) return;
    // The history broadcast goes out before the command, while the input lines still hold their
    // text; the command may end the dialog.
    Message(Owner, evBroadcast, cmRecordHistory, nullptr);
    if (Flags & bfBroadcast) {
        Message(Owner, evBroadcast, Command, this);
    } else {
        PutEvent(MakeCommandEvent(Command, this));
    }
}

}  // namespace tv
