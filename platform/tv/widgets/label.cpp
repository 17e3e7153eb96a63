/*
 * Draws a caption and turns a click or its hot letter into focus for the linked view. Draw reads
 * the link's sfFocused state each time it runs, so the highlight is not stored here. HandleEvent
 * lets the base class go first, then consumes what it answers.
 */
#include "tv/widgets/label.h"

#include "tv/core/group.h"

namespace tv {

TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link)
    : TStaticText(bounds, text), Link(link) {
    Options |= ofPreProcess | ofPostProcess;
}

void TLabel::Draw() {
    const bool light = Link && (Link->State & sfFocused);
    const Attr normal = light ? Attr::LabelSelected : Attr::LabelNormal;
    TDrawBuffer b;
    b.MoveChar(0, U' ', normal, Size.x);
    b.MoveCStr(1, Text, normal, Attr::LabelHot, Size.x - 1);
    WriteLine(0, 0, Size.x, 1, b);
    if (Size.y > 1) {
        TDrawBuffer rest;
        rest.MoveChar(0, U' ', Attr::LabelNormal, Size.x);
        WriteLine(0, 1, Size.x, Size.y - 1, rest);
    }
}

void TLabel::focusLink() {
    if (Link && (Link->Options & ofSelectable)) Link->Select();
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.what == evMouseDown) {
        focusLink();
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        const char hot = HotLetter(Text);
        if (!hot) return;
        const std::uint16_t key = event.keyDown.keyCode;
        const bool alt = GetAltCode(hot) == key;
        // The bare letter counts only in the post-process phase, after the focused view could have
        // used it as typing; Alt+letter works in either phase.
        const bool plain = Owner && Owner->Phase == phPostProcess && GetCharCode(key) == hot &&
                           !(event.keyDown.controlKeyState & (kbCtrlShift | kbAltShift));
        if (alt || plain) {
            focusLink();
            ClearEvent(event);
        }
    }
}

}  // namespace tv
