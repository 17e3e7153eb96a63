#pragma once

#include "tv/core/view.h"
#include "tv/menus/menu.h"

// What menu bars and menu boxes share: the tree, the highlighted item, and the modal run that
// follows keys and the mouse through the levels until an item is chosen or the menu is left.

namespace tv {

class TMenuBox;

class TMenuView : public TView {
  public:
    TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

    // The item whose key code matches, anywhere in the tree, or nullptr.
    TMenuItem* FindItemByKey(std::uint16_t keyCode) const;
    // The item of this level with the hot letter, or nullptr.
    TMenuItem* FindHotLetter(char letter) const;
    // The item at a point in local coordinates, or nullptr.
    TMenuItem* ItemAt(TPoint local) const;
    virtual TRect GetItemRect(const TMenuItem* item) const = 0;
    // Where the submenu of the item at itemRect opens (screen coordinates).
    virtual TPoint SubMenuOrigin(const TRect& itemRect) const = 0;
    std::uint16_t GetHelpCtx() override;

    TMenu* Menu;
    TMenuView* ParentMenu;
    TMenuItem* Current = nullptr;

  protected:
    // How a level's run ended.
    struct Outcome {
        enum Kind { Chosen, CloseAll, Back, MoveLeft, MoveRight, Elsewhere } kind;
        std::uint16_t command = 0;
        TEvent event;  // Elsewhere: an event for an outer level to handle
    };

    static Outcome chosen(const TMenuItem* item) { return {Outcome::Chosen, item->command, {}}; }
    static Outcome closeAll() { return {Outcome::CloseAll, 0, {}}; }

    // The colours of an item's name and of its hot letter.
    struct ItemColors {
        Attr normal;
        Attr hot;
    };
    static ItemColors colorsOf(const TMenuItem* item, bool highlighted);

    bool selectable(const TMenuItem* item) const;
    TMenuItem* firstSelectable() const;
    TMenuItem* step(TMenuItem* from, bool forwards) const;
    // True when the point lies on this level or an outer one.
    bool onMenuChain(TPoint global) const;
    // Opens the item's submenu, runs it and takes it off the screen again, however its run ends.
    Outcome runSubMenu(TMenuItem* item, bool byMouse);

    friend class TMenuBox;
    friend class TMenuBar;
};

}  // namespace tv
