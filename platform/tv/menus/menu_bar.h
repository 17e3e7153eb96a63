#pragma once

#include <optional>

#include "tv/menus/menu_view.h"

// The top line of the screen. Alt+hot letter opens an entry, F10 (cmMenu) enters the bar, and
// a click opens the entry under the mouse. Inside: Left/Right move along the bar, Down or Enter
// opens, Esc leaves, hot letters choose. An entry without a submenu issues its command at once.
// Any key whose code an enabled item carries issues that item's command. The Alt+hot letter of
// a bar entry is the bar's even while the entry is disabled (then it does nothing).

namespace tv {

class TMenuBar : public TMenuView {
  public:
    // Takes ownership of the menu tree (which may be nullptr: an empty bar).
    TMenuBar(const TRect& bounds, TMenu* menu);
    ~TMenuBar() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TRect GetItemRect(const TMenuItem* item) const override;
    TPoint SubMenuOrigin(const TRect& itemRect) const override;

    // Runs the bar from item (dropping its submenu when open is true); the chosen command or 0.
    std::uint16_t Run(TMenuItem* item, bool open, const TEvent* mouseDown);

  private:
    // The run of the bar once it is set up; ends like a box's run (Chosen or CloseAll).
    Outcome runBar(bool open);
    // What a mouse event or a key does to the run: an end, or nothing (the run goes on).
    std::optional<Outcome> followMouse(const TEvent& event);
    std::optional<Outcome> followKey(const TEvent& event);
    void dropDown() {
        dropped_ = true;
        byMouse_ = false;
    }

    bool active_ = false;   // the bar is being worked: its highlighted item shows
    bool dropped_ = false;  // the highlighted entry's box is to be open
    bool byMouse_ = false;  // that box follows a held mouse button (nothing highlighted in it)
};

}  // namespace tv
