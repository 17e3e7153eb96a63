#pragma once

#include "tv/core/group.h"

// The area between the menu bar and the status line: a patterned background holding the
// windows. F6 (cmNext) and Shift+F6 (cmPrev) cycle through its windows.

namespace tv {

class TDeskTop : public TGroup {
  public:
    explicit TDeskTop(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;

    // The frontmost window is selected; cmNext brings the backmost one to the front, cmPrev
    // sends the current one to the back.
    void SelectNextWindow();
    void SelectPrevWindow();

    char32_t Pattern = U'\u2591';
};

}  // namespace tv
