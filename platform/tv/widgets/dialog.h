#pragma once

#include "tv/widgets/window.h"

// A grey window of controls. Esc gives cmCancel; Enter presses the default button (a focused
// button counts as the default while it has the focus); Tab and Shift+Tab move the focus. Run
// modally (ExecView, ExecuteDialog) it ends with cmOK, cmCancel, cmYes or cmNo; non-modal it
// leaves those commands to whoever handles them after it.

namespace tv {

class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, std::string_view title);

    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;
};

}  // namespace tv
