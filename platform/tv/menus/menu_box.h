#pragma once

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
};

}  // namespace tv
