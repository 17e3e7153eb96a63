/*
 * Shows a window of Size.y rows onto Range items, starting at TopItem, with Focused as the current
 * one. Keys, clicks, drags and search hits all go through FocusItem, which keeps Focused within
 * the range and visible; only the wheel moves TopItem alone. The typed prefix lives in search_ and
 * is dropped by other navigation, the mouse or loss of focus. A derived class supplies the text.
 */
#include "tv/widgets/list_viewer.h"

#include <algorithm>

#include "tv/core/group.h"
#include "tv/core/utf8.h"

namespace tv {

namespace {

// Folds only A to Z, so "AB" matches "abc", while the bytes of other UTF-8 characters must match
// exactly.
bool startsWithFolded(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (fold(text[i]) != fold(prefix[i])) return false;
    }
    return true;
}

}  // namespace

TListViewer::TListViewer(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable | ofFirstClick;
}

void TListViewer::SetRange(int range) {
    Range = std::max(0, range);
    // An empty list leaves Focused at 0 although item 0 does not exist, so code that uses Focused
    // must test Range as well.
    Focused = std::clamp(Focused, 0, std::max(0, Range - 1));
    TopItem = std::clamp(TopItem, 0, std::max(0, Range - 1));
    FocusItem(Focused);
}

void TListViewer::FocusItem(int item) {
    Focused = std::clamp(item, 0, std::max(0, Range - 1));
    if (Focused < TopItem) TopItem = Focused;
    // Scrolls just far enough to put the item on the last row: with 5 rows and TopItem 0, item 7
    // gives TopItem 3, showing 3 to 7.
    if (Focused >= TopItem + Size.y) TopItem = Focused - Size.y + 1;
    TopItem = std::max(0, TopItem);
    DrawView();
}

void TListViewer::SelectItem(int) {
    Message(Owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfFocused | sfActive | sfSelected)) DrawView();
    if ((aState & sfFocused) && !enable) search_.clear();
}

void TListViewer::Draw() {
    const bool focused = GetState(sfFocused);
    TDrawBuffer row;
    for (int y = 0; y < Size.y; ++y) {
        const int item = TopItem + y;
        Attr attr = normalAttr();
        if (item < Range && item == Focused)
            attr = focused ? Attr::ListFocused : Attr::ListSelected;
        row.MoveChar(0, U' ', attr, Size.x);
        if (item < Range) row.MoveStr(1, GetText(item), attr, std::max(0, Size.x - 2));
        WriteLine(0, y, Size.x, 1, row);
    }
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evKeyDown) {
        if (handleKey(event)) ClearEvent(event);
    } else if (event.what == evMouseDown || event.what == evMouseWheel) {
        handleMouse(event);
    }
}

bool TListViewer::handleKey(const TEvent& event) {
    const KeyDownEvent& key = event.keyDown;
    // One row less than the view, so a page of 10 rows moves 9; the lower bound keeps a one-row
    // list moving.
    const int page = std::max(1, Size.y - 1);
    const auto moveTo = [&](int item) {
        search_.clear();
        FocusItem(item);
        return true;
    };
    switch (key.keyCode) {
        case kbUp:
            return moveTo(Focused - 1);
        case kbDown:
            return moveTo(Focused + 1);
        case kbPgUp:
            return moveTo(Focused - page);
        case kbPgDn:
            return moveTo(Focused + page);
        case kbHome:
        case kbCtrlPgUp:
            return moveTo(0);
        case kbEnd:
        case kbCtrlPgDn:
            return moveTo(Range - 1);
        case kbEnter:
            search_.clear();
            if (Range == 0) return false;
            SelectItem(Focused);
            return true;
        case kbBack:
            if (search_.empty()) return false;
            search_.erase(utf8::prev(search_, search_.size()));
            // The search restarts from item 0, so a shorter prefix may jump back to an earlier
            // item. An empty one would match item 0, hence the test.
            if (!search_.empty()) searchFor(search_);
            return true;
        default:
            break;
    }
    const auto first = static_cast<unsigned char>(key.text[0]);
    // Keys without printable text, or with Ctrl or Alt, return false and stay available to other
    // views.
    if (first < 0x20 || (key.controlKeyState & (kbCtrlShift | kbAltShift)) != 0) {
        search_.clear();
        return false;
    }
    // A character that extends no match is dropped, so the search stays on the last hit.
    const std::string longer = search_ + std::string(key.Text());
    if (searchFor(longer)) search_ = longer;
    return true;
}

bool TListViewer::searchFor(const std::string& prefix) {
    for (int item = 0; item < Range; ++item) {
        if (startsWithFolded(GetText(item), prefix)) {
            FocusItem(item);
            return true;
        }
    }
    return false;
}

int TListViewer::itemAt(TPoint local) const {
    return TopItem + local.y;
}

void TListViewer::scrollBy(int rows) {
    // Focused stays put and may leave the view until the next FocusItem. With 20 items and 5 rows,
    // TopItem stops at 15.
    TopItem = std::clamp(TopItem + rows, 0, std::max(0, Range - Size.y));
    DrawView();
}

void TListViewer::handleMouse(TEvent& event) {
    search_.clear();
    if (event.what == evMouseWheel) {
        if (event.mouse.wheel & mwUp) scrollBy(-3);
        if (event.mouse.wheel & mwDown) scrollBy(3);
        ClearEvent(event);
        return;
    }
    const int clicked = itemAt(MakeLocal(event.mouse.where));
    if (clicked < Range) FocusItem(clicked);
    if ((event.mouse.eventFlags & meDoubleClick) != 0) {
        if (clicked < Range) SelectItem(Focused);
        ClearEvent(event);
        return;
    }
    TEvent drag = event;
    while (MouseEvent(drag, evMouseMove | evMouseAuto)) {
        const TPoint local = MakeLocal(drag.mouse.where);
        if (local.y < 0) {
            // Focusing the row just outside the view scrolls by one item for each event while the
            // pointer is beyond an edge.
            FocusItem(TopItem - 1);
        } else if (local.y >= Size.y) {
            FocusItem(TopItem + Size.y);
        } else if (itemAt(local) < Range) {
            FocusItem(itemAt(local));
        }
    }
    ClearEvent(event);
}

}  // namespace tv
