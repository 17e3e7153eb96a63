#include "tv/menus/menu_bar.h"

#include "tv/menus/menu_box.h"

namespace tv {

TMenuBar::TMenuBar(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu, nullptr) {
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

TMenuBar::~TMenuBar() {
    DisposeMenu(Menu);
}

TRect TMenuBar::GetItemRect(const TMenuItem* item) const {
    int x = 1;
    for (const TMenuItem* p = Menu ? Menu->items : nullptr; p; p = p->next) {
        const int w = CStrLen(p->name) + 2;
        if (p == item) return TRect(x, 0, x + w, 1);
        x += w;
    }
    return TRect(0, 0, 0, 0);
}

TPoint TMenuBar::SubMenuOrigin(const TRect& itemRect) const {
    return MakeGlobal(TPoint{itemRect.a.x, itemRect.b.y});
}

void TMenuBar::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, U' ', Attr::MenuNormal, Size.x);
    for (const TMenuItem* item = Menu ? Menu->items : nullptr; item; item = item->next) {
        const TRect r = GetItemRect(item);
        const bool highlighted = active_ && item == Current;
        const bool disabled = item->Disabled();
        Attr normal = disabled ? Attr::MenuDisabled : Attr::MenuNormal;
        Attr hot = disabled ? Attr::MenuDisabled : Attr::MenuHot;
        if (highlighted) {
            normal = disabled ? Attr::MenuSelectedDisabled : Attr::MenuSelected;
            hot = disabled ? Attr::MenuSelectedDisabled : Attr::MenuSelectedHot;
        }
        b.MoveChar(r.a.x, U' ', normal, r.Width());
        b.MoveCStr(r.a.x + 1, item->name, normal, hot);
    }
    WriteLine(0, 0, Size.x, 1, b);
}

void TMenuBar::HandleEvent(TEvent& event) {
    TMenuView::HandleEvent(event);
    std::uint16_t command = 0;
    switch (event.what) {
        case evMouseDown:
            if (MouseInView(event.mouse.where)) {
                const TEvent press = event;
                ClearEvent(event);
                command = Run(ItemAt(MakeLocal(press.mouse.where)), true, &press);
            }
            break;
        case evKeyDown: {
            // Alt+hot letter of an entry belongs to the bar even while the entry is disabled,
            // so it never falls through to a button with the same letter.
            const char alt = GetAltChar(event.keyDown.keyCode);
            TMenuItem* item = alt ? FindHotLetter(alt) : nullptr;
            if (item) {
                ClearEvent(event);
                if (selectable(item)) command = Run(item, true, nullptr);
                break;
            }
            item = FindItemByKey(event.keyDown.keyCode);
            if (item && !item->Disabled()) {
                ClearEvent(event);
                command = item->command;
            }
            break;
        }
        case evCommand:
            if (event.message.command == cmMenu) {
                ClearEvent(event);
                command = Run(nullptr, false, nullptr);
            }
            break;
        default:
            break;
    }
    if (command != 0) PutEvent(MakeCommandEvent(command, nullptr));
}

std::uint16_t TMenuBar::Run(TMenuItem* item, bool open, const TEvent* mouseDown) {
    if (!Menu || !Menu->items) return 0;
    TView* const savedTop = TheTopView;
    TheTopView = this;
    active_ = true;
    Current = selectable(item) ? item : (mouseDown ? nullptr : firstSelectable());
    bool dropped = open && Current && Current->subMenu;
    bool byMouse = mouseDown != nullptr;
    std::uint16_t result = 0;
    bool done = false;
    // Alt+letter on an entry without a submenu issues its command at once.
    if (open && !byMouse && Current && !Current->subMenu) {
        result = Current->command;
        done = true;
    }
    TEvent pending;
    bool hasPending = false;

    while (!done) {
        TEvent e;
        if (hasPending) {
            // An event the dropped box left to the bar.
            e = pending;
            hasPending = false;
        } else if (dropped && Current && Current->subMenu) {
            TMenuBox* box = openSubMenu(Current);
            const Outcome outcome = box->RunLevel(byMouse);
            closeSubMenu(box);
            switch (outcome.kind) {
                case Outcome::Chosen:
                    result = outcome.command;
                    done = true;
                    break;
                case Outcome::CloseAll:
                    done = true;
                    break;
                case Outcome::Back:
                    dropped = false;
                    break;
                case Outcome::MoveLeft:
                    Current = step(Current, false);
                    byMouse = false;
                    break;
                case Outcome::MoveRight:
                    Current = step(Current, true);
                    byMouse = false;
                    break;
                case Outcome::Elsewhere:
                    pending = outcome.event;
                    hasPending = true;
                    break;
            }
            continue;
        } else {
            GetEvent(e);
        }
        if (e.what & (evMouseDown | evMouseMove | evMouseUp)) {
            if (!MouseInView(e.mouse.where)) {
                if (e.what == evMouseDown) done = true;  // a click elsewhere leaves the menu
                continue;
            }
            TMenuItem* under = ItemAt(MakeLocal(e.mouse.where));
            if (e.what == evMouseUp) {
                if (selectable(under) && under == Current) {
                    if (under->subMenu) {
                        dropped = true;
                        byMouse = false;
                    } else {
                        result = under->command;
                        done = true;
                    }
                } else if (!Current) {
                    done = true;  // released where there is nothing to choose
                }
                continue;
            }
            if (selectable(under)) {
                Current = under;
                dropped = under->subMenu != nullptr;
                byMouse = true;
            }
        } else if (e.what == evKeyDown) {
            switch (e.keyDown.keyCode) {
                case kbLeft:
                    Current = step(Current, false);
                    break;
                case kbRight:
                    Current = step(Current, true);
                    break;
                case kbDown:
                case kbEnter:
                    if (Current && Current->subMenu) {
                        dropped = true;
                        byMouse = false;
                    } else if (selectable(Current)) {
                        result = Current->command;
                        done = true;
                    }
                    break;
                case kbEsc:
                    done = true;
                    break;
                default: {
                    char letter = GetAltChar(e.keyDown.keyCode);
                    if (!letter) letter = GetCharCode(e.keyDown.keyCode);
                    if (!letter) {
                        // An item's own key (F3, Alt+V...) works while the menu is open, too.
                        TMenuItem* byKey = FindItemByKey(e.keyDown.keyCode);
                        if (selectable(byKey) && !byKey->subMenu) {
                            result = byKey->command;
                            done = true;
                        }
                        break;
                    }
                    TMenuItem* hit = FindHotLetter(letter);
                    if (selectable(hit)) {
                        Current = hit;
                        if (hit->subMenu) {
                            dropped = true;
                            byMouse = false;
                        } else {
                            result = hit->command;
                            done = true;
                        }
                    }
                    break;
                }
            }
        } else if (e.what == evCommand) {
            // A command from elsewhere (the status line) leaves the menu and is handled next.
            if (e.message.command != cmMenu) PutEvent(e);
            done = true;
        }
    }
    active_ = false;
    Current = nullptr;
    TheTopView = savedTop;
    DrawView();
    return result;
}

}  // namespace tv
