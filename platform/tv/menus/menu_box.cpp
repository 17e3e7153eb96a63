/*
 * Sizes, draws and runs one dropped-down menu level. The bounds come from the widest name and key
 * text, and drawing and hit rectangles then count the same rows below the top frame. RunLevel
 * loops over events until it has an Outcome for its caller; nested boxes run inside that loop
 * through runNested, and an event they leave comes back as pending, handled before a new one is
 * fetched.
 */
#include "tv/menus/menu_box.h"

#include <algorithm>
#include <optional>

#include "tv/core/group.h"
#include "tv/core/utf8.h"

namespace tv {
namespace {

// Widest name and widest key text of a menu.
void measure(const TMenu* menu, int& nameWidth, int& paramWidth, int& rows) {
    nameWidth = 0;
    paramWidth = 0;
    rows = 0;
    for (const TMenuItem* item = menu ? menu->items : nullptr; item; item = item->next) {
        ++rows;
        // Two more columns for the arrow: a submenu name of 4 makes a box of 12 without key texts,
        // with the name in columns 3 to 6 and the arrow in column 8.
        nameWidth = std::max(nameWidth, CStrLen(item->name) + (item->subMenu ? 2 : 0));
        paramWidth = std::max(paramWidth, utf8::displayWidth(item->param));
    }
}

}  // namespace

TRect TMenuBox::BoundsFor(TPoint origin, const TMenu* menu, TPoint screenSize) {
    int nameWidth, paramWidth, rows;
    measure(menu, nameWidth, paramWidth, rows);
    // Frame and margins take three columns on each side, and key texts add a gap of two. A name of
    // 4 and a key text of 2 give 2 + 2 + 4 + 4 + 2 = 14.
    const int width = 2 + 2 + nameWidth + (paramWidth > 0 ? 2 + paramWidth : 0) + 2;
    const int height = rows + 2;
    TPoint a = origin;
    // A box that would stick out is moved back, not cut: width 14 at x 70 on 80 columns starts at
    // 66. One wider than the screen starts at 0 and runs over the right edge.
    if (a.x + width > screenSize.x) a.x = std::max(0, screenSize.x - width);
    if (a.y + height > screenSize.y) a.y = std::max(0, screenSize.y - height);
    return TRect(a.x, a.y, a.x + width, a.y + height);
}

namespace {

// The screen a box is kept on: the outermost group its parent menu stands in.
TPoint screenSizeFor(const TMenuView* parentMenu) {
    const TGroup* top = parentMenu ? parentMenu->OutermostOwner() : nullptr;
    return top ? top->Size : TPoint{80, 25};
}

}  // namespace

TMenuBox::TMenuBox(TPoint origin, TMenu* menu, TMenuView* parentMenu)
    : TMenuView(BoundsFor(origin, menu, screenSizeFor(parentMenu)), menu, parentMenu) {
    State |= sfShadow;
}

TRect TMenuBox::GetItemRect(const TMenuItem* item) const {
    // Separators take a row too, so this count must stay in step with measure and Draw, or clicks
    // would hit the wrong item.
    int y = 1;
    for (const TMenuItem* p = Menu ? Menu->items : nullptr; p; p = p->next, ++y) {
        if (p == item) return TRect(1, y, Size.x - 1, y + 1);
    }
    return TRect(0, 0, 0, 0);
}

// The submenu covers the last three columns of this box. One row is taken off for its top frame,
// so its first item is level with the item it belongs to, unless BoundsFor has to move it.
TPoint TMenuBox::SubMenuOrigin(const TRect& itemRect) const {
    // To the right of this box, level with the item.
    return MakeGlobal(TPoint{itemRect.b.x - 2, itemRect.a.y - 1});
}

void TMenuBox::Draw() {
    const int w = Size.x;
    TDrawBuffer top;
    top.MoveChar(0, U'─', Attr::MenuNormal, w);
    top.PutChar(0, U'┌');
    top.PutChar(w - 1, U'┐');
    WriteLine(0, 0, w, 1, top);
    int y = 1;
    for (const TMenuItem* item = Menu ? Menu->items : nullptr; item; item = item->next, ++y) {
        TDrawBuffer b;
        if (item->IsSeparator()) {
            b.MoveChar(0, U'─', Attr::MenuNormal, w);
            b.PutChar(0, U'├');
            b.PutChar(w - 1, U'┤');
        } else {
            const ItemColors colors = colorsOf(item, item == Current);
            b.MoveChar(0, U'│', Attr::MenuNormal, 1);
            // The row is filled first, since name, arrow and key text are written over it.
            b.MoveChar(1, U' ', colors.normal, w - 2);
            b.MoveCStr(3, item->name, colors.normal, colors.hot, w - 4);
            if (item->subMenu) {
                b.MoveChar(w - 4, U'►', colors.normal, 1);
            } else if (!item->param.empty()) {
                const int pw = utf8::displayWidth(item->param);
                // Ends in column w - 4, where the arrow of a submenu stands: with w 14 and a text
                // width of 2 it fills columns 9 and 10.
                b.MoveStr(w - 3 - pw, item->param, colors.normal);
            }
            b.MoveChar(w - 1, U'│', Attr::MenuNormal, 1);
        }
        WriteLine(0, y, w, 1, b);
    }
    TDrawBuffer bottom;
    bottom.MoveChar(0, U'─', Attr::MenuNormal, w);
    bottom.PutChar(0, U'└');
    bottom.PutChar(w - 1, U'┘');
    WriteLine(0, Size.y - 1, w, 1, bottom);
}

std::optional<TMenuView::Outcome> TMenuBox::runNested(TMenuItem* item,
                                                      std::optional<TEvent>& pending) {
    // A nested box starts with its first selectable item highlighted, even when a mouse release
    // opened it.
    const Outcome sub = runSubMenu(item, false);
    switch (sub.kind) {
        case Outcome::Chosen:
        case Outcome::CloseAll:
        case Outcome::MoveRight:
            return sub;
        case Outcome::Elsewhere:
            pending = sub.event;
            return std::nullopt;
        // Only the nested box has closed; Current still names its item, so the highlight stays
        // there.
        case Outcome::Back:
        case Outcome::MoveLeft:
            break;
    }
    return std::nullopt;  // this level again
}

TMenuView::Outcome TMenuBox::RunLevel(bool byMouse) {
    Current = byMouse ? nullptr : firstSelectable();
    std::optional<TEvent> pending;  // an event a nested box left to this level
    for (;;) {
        TEvent e;
        if (pending) {
            e = *pending;
            pending.reset();
        } else {
            GetEvent(e);
        }
        if (e.what & (evMouseDown | evMouseMove | evMouseUp)) {
            if (MouseInView(e.mouse.where)) {
                TMenuItem* under = ItemAt(MakeLocal(e.mouse.where));
                // A separator, a disabled item or the frame clears the highlight, so a release
                // there chooses nothing and the box stays open.
                Current = selectable(under) ? under : nullptr;
                // Acting on the release lets one press on the bar, a drag and a release choose an
                // item.
                if (e.what == evMouseUp && Current) {
                    if (!Current->subMenu) return chosen(Current);
                    if (auto o = runNested(Current, pending)) return *o;
                }
            } else if (ParentMenu && ParentMenu->onMenuChain(e.mouse.where)) {
                // The pointer is on an outer level, which handles the same event once this box has
                // closed. Moves and releases off the whole menu are ignored; a press there closes
                // it.
                return Outcome{Outcome::Elsewhere, 0, e};
            } else if (e.what == evMouseDown) {
                return closeAll();
            }
            continue;
        }
        if (e.what == evCommand) {
            // Put back to be handled after the menu has closed; cmMenu is dropped, as it would
            // enter the bar again.
            if (e.message.command != cmMenu) PutEvent(e);
            return closeAll();
        }
        if (e.what != evKeyDown) continue;
        switch (e.keyDown.keyCode) {
            case kbUp:
                Current = step(Current, false);
                break;
            case kbDown:
                Current = step(Current, true);
                break;
            case kbHome:
                // With no item to start from, step tries the first item first going forwards and
                // the last one going backwards.
                Current = step(nullptr, true);
                break;
            case kbEnd:
                Current = step(nullptr, false);
                break;
            case kbEsc:
                return Outcome{Outcome::Back, 0, {}};
            case kbLeft:
                return Outcome{Outcome::MoveLeft, 0, {}};
            case kbRight:
                if (Current && Current->subMenu) {
                    if (auto o = runNested(Current, pending)) return *o;
                    break;
                }
                // runNested returns this end through each outer box, so it reaches the bar from
                // any depth.
                return Outcome{Outcome::MoveRight, 0, {}};
            case kbEnter:
                if (Current && Current->subMenu) {
                    if (auto o = runNested(Current, pending)) return *o;
                } else if (selectable(Current)) {
                    return chosen(Current);
                }
                break;
            default: {
                const char alt = GetAltChar(e.keyDown.keyCode);
                const char letter = alt ? alt : GetCharCode(e.keyDown.keyCode);
                if (!letter && ParentMenu) {
                    // An item's own key: the bar, which knows every item, takes it.
                    const TMenuView* top = this;
                    while (top->ParentMenu) top = top->ParentMenu;
                    // Searched from the outermost menu, so that keys of items in other submenus
                    // count too. Disabled items are found as well; the outer level decides what to
                    // do with them.
                    if (top->FindItemByKey(e.keyDown.keyCode))
                        return Outcome{Outcome::Elsewhere, 0, e};
                    break;
                }
                // This level's letters come before those of the outer ones. In a box without a
                // parent the letter can be 0 here, which finds nothing.
                TMenuItem* hit = FindHotLetter(letter);
                if (selectable(hit)) {
                    Current = hit;
                    if (!hit->subMenu) return chosen(hit);
                    if (auto o = runNested(hit, pending)) return *o;
                } else if (alt && ParentMenu) {
                    // Alt+letter of another menu level (the bar): that level takes it.
                    return Outcome{Outcome::Elsewhere, 0, e};
                }
                break;
            }
        }
    }
}

}  // namespace tv
