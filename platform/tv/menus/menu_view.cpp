/*
 * Holds the searches, the stepping and the opening of submenus that the bar and the boxes build
 * on. The searches by key and by letter also give disabled items, so callers test them with
 * selectable or Disabled before acting. Current is the shared state: it drives the highlight and
 * the help context. runSubMenu blocks until the nested box ends and hands its Outcome to the level
 * that opened it.
 */
#include "tv/menus/menu_view.h"

#include <memory>
#include <vector>

#include "tv/core/draw_buffer.h"
#include "tv/core/group.h"
#include "tv/menus/menu_box.h"

namespace tv {

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TView(bounds), Menu(menu), ParentMenu(parentMenu) {}

namespace {

TMenuItem* findByKey(const TMenu* menu, std::uint16_t keyCode) {
    // Key code 0 marks an item without a key, so it must not match.
    if (!menu || keyCode == 0) return nullptr;
    for (TMenuItem* item = menu->items; item; item = item->next) {
        // Depth first in menu order, so the first of two items with the same key wins. A submenu
        // entry's own keyCode is not looked at.
        if (item->subMenu) {
            if (TMenuItem* found = findByKey(item->subMenu, keyCode)) return found;
        } else if (!item->IsSeparator() && item->keyCode == keyCode) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace

TMenuItem* TMenuView::FindItemByKey(std::uint16_t keyCode) const {
    return findByKey(Menu, keyCode);
}

TMenuItem* TMenuView::FindHotLetter(char letter) const {
    if (!Menu || letter == 0) return nullptr;
    for (TMenuItem* item = Menu->items; item; item = item->next) {
        if (!item->IsSeparator() && HotLetter(item->name) == letter) return item;
    }
    return nullptr;
}

TMenuItem* TMenuView::ItemAt(TPoint local) const {
    if (!Menu) return nullptr;
    for (TMenuItem* item = Menu->items; item; item = item->next) {
        if (GetItemRect(item).Contains(local)) return item;
    }
    return nullptr;
}

std::uint16_t TMenuView::GetHelpCtx() {
    if (Current) return Current->helpCtx;
    return TView::GetHelpCtx();
}

bool TMenuView::selectable(const TMenuItem* item) const {
    return item && !item->IsSeparator() && !item->Disabled();
}

TMenuItem* TMenuView::firstSelectable() const {
    if (!Menu) return nullptr;
    if (selectable(Menu->deflt)) return Menu->deflt;
    for (TMenuItem* item = Menu->items; item; item = item->next) {
        if (selectable(item)) return item;
    }
    return nullptr;
}

TMenuItem* TMenuView::step(TMenuItem* from, bool forwards) const {
    if (!Menu || !Menu->items) return from;
    std::vector<TMenuItem*> items;
    for (TMenuItem* item = Menu->items; item; item = item->next) items.push_back(item);
    const int n = static_cast<int>(items.size());
    int start = -1;
    for (int i = 0; i < n; ++i) {
        if (items[static_cast<std::size_t>(i)] == from) start = i;
    }
    // Set so that the first step lands on an end: with 4 items, forwards from 3 gives 0 and
    // backwards from 0 gives 3.
    if (start < 0) start = forwards ? n - 1 : 0;
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n: from 0
        // backwards with 4 items, -1 becomes 3. At k == n the start itself is tried, so a lone
        // selectable item is found again.
        const int i = ((start + (forwards ? k : -k)) % n + n) % n;
        if (selectable(items[static_cast<std::size_t>(i)]))
            return items[static_cast<std::size_t>(i)];
    }
    return from;
}

bool TMenuView::onMenuChain(TPoint global) const {
    for (const TMenuView* v = this; v; v = v->ParentMenu) {
        if (v->MouseInView(global)) return true;
    }
    return false;
}

TMenuView::ItemColors TMenuView::colorsOf(const TMenuItem* item, bool highlighted) {
    const bool disabled = item->Disabled();
    if (highlighted) {
        return {disabled ? Attr::MenuSelectedDisabled : Attr::MenuSelected,
                disabled ? Attr::MenuSelectedDisabled : Attr::MenuSelectedHot};
    }
    return {disabled ? Attr::MenuDisabled : Attr::MenuNormal,
            disabled ? Attr::MenuDisabled : Attr::MenuHot};
}

namespace {

void closeSubMenu(TMenuBox* box) {
    // Taken out of its group before the delete, so the group keeps no pointer to a dead view. The
    // TMenu stays, as it belongs to the tree.
    if (box->Owner) box->Owner->Remove(box);
    delete box;
}

}  // namespace

TMenuView::Outcome TMenuView::runSubMenu(TMenuItem* item, bool byMouse) {
    auto* box = new TMenuBox(SubMenuOrigin(GetItemRect(item)), item->subMenu, this);
    // Guards the box before Insert and RunLevel, so an exception from either one closes it too.
    const std::unique_ptr<TMenuBox, void (*)(TMenuBox*)> shown(box, closeSubMenu);
    // SubMenuOrigin gives screen coordinates, so the box goes into the outermost group and not
    // into this view's own owner.
    if (TGroup* top = OutermostOwner()) top->Insert(box);
    return box->RunLevel(byMouse);
}

}  // namespace tv
