/*
 * Fills the area behind the windows with one pattern character and turns two commands into a
 * change of window. Both searches rely on Subviews() running from back to front.
 */
#include "tv/app/desktop.h"

namespace tv {

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TDeskTop::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, Pattern, Attr::Desktop, Size.x);
    WriteLine(0, 0, Size.x, Size.y, b);
}

void TDeskTop::HandleEvent(TEvent& event) {
    // The windows see the command first; one that a window has cleared is no longer evCommand and
    // goes no further here.
    TGroup::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmNext:
            SelectNextWindow();
            ClearEvent(event);
            break;
        case cmPrev:
            SelectPrevWindow();
            ClearEvent(event);
            break;
        default:
            break;
    }
}

void TDeskTop::SelectNextWindow() {
    if (!Current || !Current->Valid(cmReleasedFocus)) return;
    for (TView* p : Subviews()) {
        if (p != Current && (p->State & sfVisible) && (p->Options & ofSelectable) &&
            !(p->State & sfDisabled)) {
            p->Select();
            return;
        }
    }
}

void TDeskTop::SelectPrevWindow() {
    if (!Current || !Current->Valid(cmReleasedFocus)) return;
    TView* const old = Current;
    // The old window goes to the back first, so the search from the front finds the one that lay
    // behind it: A B C, back to front with C current, becomes C A B with B current.
    old->PutInFrontOf(nullptr);
    const auto& views = Subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        TView* p = *it;
        if (p != old && (p->State & sfVisible) && (p->Options & ofSelectable) &&
            !(p->State & sfDisabled)) {
            SetCurrent(p, normalSelect);
            return;
        }
    }
}

}  // namespace tv
