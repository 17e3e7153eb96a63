#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Menu trees: items chained by next, each a command item, a separator (empty name) or a submenu.
// Built inside out, as
//   NewMenu(NewSubMenu("~F~ile", hcNoContext, NewMenu(
//               NewItem("~O~pen", "F3", kbF3, cmOpen, hcNoContext,
//               NewLine(
//               NewItem("E~x~it", "Alt+X", kbAltX, cmQuit, hcNoContext)))),
//           NewItem("~C~hoose", "F9", kbF9, cmChoose, hcNoContext)))
// The view that receives the finished menu (TMenuBar) owns and deletes the whole tree.

namespace tv {

struct TMenu;

struct TMenuItem {
    TMenuItem* next = nullptr;
    std::string name;  // "~x~" text; empty for a separator line
    std::uint16_t command = 0;
    std::uint16_t keyCode = 0;  // the key that issues the command from anywhere, or 0
    std::uint16_t helpCtx = 0;
    std::string param;  // the key text shown at the right ("F3")
    TMenu* subMenu = nullptr;

    bool IsSeparator() const { return name.empty(); }
    // Disabled command items show dimmed and cannot be chosen; submenus never are.
    bool Disabled() const;
};

struct TMenu {
    TMenuItem* items = nullptr;
    TMenuItem* deflt = nullptr;  // the item highlighted when the menu opens
};

TMenuItem* NewItem(std::string_view name, std::string_view param, std::uint16_t keyCode,
                   std::uint16_t command, std::uint16_t helpCtx, TMenuItem* next = nullptr);
TMenuItem* NewLine(TMenuItem* next = nullptr);
TMenuItem* NewSubMenu(std::string_view name, std::uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next = nullptr);
TMenu* NewMenu(TMenuItem* items);

// "~U~ndo" (Alt+Backspace), a line, "Cu~t~" Shift+Del, "~C~opy" Ctrl+Ins, "~P~aste" Shift+Ins,
// "C~l~ear" Ctrl+Del, then next.
TMenuItem* StdEditMenuItems(TMenuItem* next = nullptr);

// Deletes a menu with its items and submenus.
void DisposeMenu(TMenu* menu);

}  // namespace tv
