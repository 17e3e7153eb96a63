#include "tv/menus/menu_bar.h"

#include "tv/core/scope_exit.h"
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
        const ItemColors colors = colorsOf(item, active_ && item == Current);
        b.MoveChar(r.a.x, U' ', colors.normal, r.Width());
        b.MoveCStr(r.a.x + 1, item->name, colors.normal, colors.hot);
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
    const ModalTopView modal(this);
    active_ = true;
    Current = selectable(item) ? item : (mouseDown ? nullptr : firstSelectable());
    byMouse_ = mouseDown != nullptr;
    // Undone also when the run ends by an exception.
    const auto leave = [this] {
        active_ = false;
        Current = nullptr;
        DrawView();
    };
    const ScopeExit leaveAtEnd(leave);
    const Outcome outcome = runBar(open);
    return outcome.kind == Outcome::Chosen ? outcome.command : 0;
}

TMenuView::Outcome TMenuBar::runBar(bool open) {
    // Alt+letter on an entry without a submenu issues its command at once.
    if (open && !byMouse_ && Current && !Current->subMenu) return chosen(Current);
    dropped_ = open && Current && Current->subMenu;
    std::optional<TEvent> pending;  // an event the dropped box left to the bar
    for (;;) {
        if (!pending && dropped_ && Current && Current->subMenu) {
            const Outcome sub = runSubMenu(Current, byMouse_);
            switch (sub.kind) {
                case Outcome::Chosen:
                case Outcome::CloseAll:
                    return sub;
                case Outcome::Back:
                    dropped_ = false;
                    break;
                case Outcome::MoveLeft:
                case Outcome::MoveRight:
                    Current = step(Current, sub.kind == Outcome::MoveRight);
                    byMouse_ = false;
                    break;
                case Outcome::Elsewhere:
                    pending = sub.event;
                    break;
            }
            continue;
        }
        const TEvent e = nextEvent(pending);
        std::optional<Outcome> end;
        if (e.what & (evMouseDown | evMouseMove | evMouseUp)) {
            end = followMouse(e);
        } else if (e.what == evKeyDown) {
            end = followKey(e);
        } else if (e.what == evCommand) {
            // A command from elsewhere (the status line) leaves the menu and is handled next.
            if (e.message.command != cmMenu) PutEvent(e);
            end = closeAll();
        }
        if (end) return *end;
    }
}

std::optional<TMenuView::Outcome> TMenuBar::followMouse(const TEvent& e) {
    if (!MouseInView(e.mouse.where)) {
        // A click elsewhere leaves the menu.
        if (e.what == evMouseDown) return closeAll();
        return std::nullopt;
    }
    TMenuItem* under = ItemAt(MakeLocal(e.mouse.where));
    if (e.what == evMouseUp) {
        if (selectable(under) && under == Current) {
            if (!under->subMenu) return chosen(under);
            dropDown();
        } else if (!Current) {
            return closeAll();  // released where there is nothing to choose
        }
        return std::nullopt;
    }
    if (selectable(under)) {
        Current = under;
        dropped_ = under->subMenu != nullptr;
        byMouse_ = true;
    }
    return std::nullopt;
}

std::optional<TMenuView::Outcome> TMenuBar::followKey(const TEvent& e) {
    switch (e.keyDown.keyCode) {
        case kbLeft:
            Current = step(Current, false);
            return std::nullopt;
        case kbRight:
            Current = step(Current, true);
            return std::nullopt;
        case kbDown:
        case kbEnter:
            if (Current && Current->subMenu) {
                dropDown();
            } else if (selectable(Current)) {
                return chosen(Current);
            }
            return std::nullopt;
        case kbEsc:
            return closeAll();
        default:
            break;
    }
    const char alt = GetAltChar(e.keyDown.keyCode);
    if (const char letter = alt ? alt : GetCharCode(e.keyDown.keyCode)) {
        // A hot letter of the bar, with or without Alt; a disabled entry's letter does nothing.
        if (TMenuItem* hit = FindHotLetter(letter)) {
            if (selectable(hit)) {
                Current = hit;
                if (!hit->subMenu) return chosen(hit);
                dropDown();
            }
            return std::nullopt;
        }
    }
    // An item's own key (F3, Alt+V...) works while the menu is open, too.
    if (TMenuItem* byKey = FindItemByKey(e.keyDown.keyCode)) {
        if (selectable(byKey) && !byKey->subMenu) return chosen(byKey);
        return std::nullopt;
    }
    // Any other Alt key is meant for what lies under the menu (a window's Alt+letter button):
    // the menu closes and hands it on, rather than swallowing it.
    if (alt) {
        PutEvent(e);
        return closeAll();
    }
    return std::nullopt;
}

}  // namespace tv
