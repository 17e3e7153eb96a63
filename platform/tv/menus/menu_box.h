#pragma once

#include <optional>

#include "tv/menus/menu_view.h"

// A dropped-down menu: a framed box of items with their key texts at the right.

namespace tv {

class TMenuBox : public TMenuView {
  public:
    // Placed at origin (screen coordinates) and kept on screen.
    TMenuBox(TPoint origin, TMenu* menu, TMenuView* parentMenu);

    void Draw() override;
    TRect GetItemRect(const TMenuItem* item) const override;
    TPoint SubMenuOrigin(const TRect& itemRect) const override;

    // The modal run of this level; the caller has inserted the box into the application.
    Outcome RunLevel(bool byMouse);

    static TRect BoundsFor(TPoint origin, const TMenu* menu, TPoint screenSize);

  private:
    // Runs the item's submenu: its end when it ends this level too (chosen, all closed, on to
    // the next bar entry), otherwise nothing; an event it left for this level goes to pending.
    std::optional<Outcome> runNested(TMenuItem* item, std::optional<TEvent>& pending);
};

}  // namespace tv
