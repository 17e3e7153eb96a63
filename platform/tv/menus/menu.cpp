/*
 * Builds and frees the menu trees on the heap. Each builder links its item in front of a chain
 * that is already complete, so nested calls run from the last item to the first and no tail has to
 * be searched for. The pointers passed in become part of the tree, and DisposeMenu deletes them
 * with it.
 */
#include "tv/menus/menu.h"

#include "tv/core/commands.h"
#include "tv/core/key_codes.h"
#include "tv/core/view.h"

namespace tv {

bool TMenuItem::Disabled() const {
    return !subMenu && !IsSeparator() && !TView::CommandEnabled(command);
}

TMenuItem* NewItem(std::string_view name, std::string_view param, std::uint16_t keyCode,
                   std::uint16_t command, std::uint16_t helpCtx, TMenuItem* next) {
    auto* item = new TMenuItem;
    item->next = next;
    item->name = name;
    item->command = command;
    item->keyCode = keyCode;
    item->helpCtx = helpCtx;
    item->param = param;
    return item;
}

TMenuItem* NewLine(TMenuItem* next) {
    auto* item = new TMenuItem;
    item->next = next;
    return item;
}

TMenuItem* NewSubMenu(std::string_view name, std::uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next) {
    auto* item = new TMenuItem;
    item->next = next;
    item->name = name;
    item->helpCtx = helpCtx;
    item->subMenu = subMenu;
    return item;
}

TMenu* NewMenu(TMenuItem* items) {
    auto* menu = new TMenu;
    menu->items = items;
    // The first item is taken even when it is a separator or disabled; firstSelectable then passes
    // over it.
    menu->deflt = items;
    return menu;
}

TMenuItem* StdEditMenuItems(TMenuItem* next) {
    return NewItem(
        "~U~ndo", "", kbAltBack, cmUndo, hcUndo,
        NewLine(NewItem(
            "Cu~t~", "Shift+Del", kbShiftDel, cmCut, hcCut,
            NewItem("~C~opy", "Ctrl+Ins", kbCtrlIns, cmCopy, hcCopy,
                    NewItem("~P~aste", "Shift+Ins", kbShiftIns, cmPaste, hcPaste,
                            NewItem("C~l~ear", "Ctrl+Del", kbCtrlDel, cmClear, hcClear, next))))));
}

void DisposeMenu(TMenu* menu) {
    if (!menu) return;
    for (TMenuItem* item = menu->items; item;) {
        // Read before the delete, which takes the link with it. The recursion ends at items whose
        // subMenu is null.
        TMenuItem* next = item->next;
        DisposeMenu(item->subMenu);
        delete item;
        item = next;
    }
    delete menu;
}

}  // namespace tv
