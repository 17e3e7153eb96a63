#pragma once

#include <string>

#include "tv/core/view.h"

// A one-column scrolling list of items given by a derived class (GetText). The focused item is
// highlighted; choosing it (Enter, or a double click) calls SelectItem.
//
// Keys: Up/Down, PgUp/PgDn, Home/End, Ctrl+PgUp/PgDn; typed characters jump to the first item
// that begins with them (letters in either case), Backspace takes the last one back; any other
// key starts the search anew. Mouse: a click focuses an item, dragging follows, the wheel
// scrolls.

namespace tv {

class TListViewer : public TView {
  public:
    explicit TListViewer(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;

    virtual std::string GetText(int item) = 0;
    // Moves the focus to item (kept within the range) and scrolls it into view.
    virtual void FocusItem(int item);
    // The default broadcasts cmListItemSelected (infoPtr: this list) to the owner.
    virtual void SelectItem(int item);
    // Sets the number of items; the focus stays within them.
    void SetRange(int range);

    int Range = 0;
    int Focused = 0;
    int TopItem = 0;

  protected:
    virtual Attr normalAttr() const { return Attr::ListNormal; }

  private:
    bool handleKey(const TEvent& event);
    void handleMouse(TEvent& event);
    void scrollBy(int rows);
    bool searchFor(const std::string& prefix);
    int itemAt(TPoint local) const;

    std::string search_;
};

}  // namespace tv
