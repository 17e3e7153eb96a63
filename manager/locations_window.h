#pragma once

#include <string_view>

#include "tv/widgets/dialog.h"

// The window that shows the three file locations, one input line each, or a warning where a
// location is not set. Its texts are taken when it is built; the lines can be edited, but nothing
// reads them back. It answers cmLocationsPing, so that it is never opened twice.

namespace sigdata {
struct SigState;
}

namespace wrenlist {

inline constexpr int kLocationLineMaxLen = 150;

class TLocationsWindow : public tv::TDialog {
  public:
    // The locations as `state` holds them now.
    explicit TLocationsWindow(const sigdata::SigState& state);

    void HandleEvent(tv::TEvent& event) override;
};

}  // namespace wrenlist
