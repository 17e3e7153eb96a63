#pragma once

#include <string_view>

#include "tv/widgets/dialog.h"

// The window that shows the three file locations, one input line each, or a warning where a
// location is not set. Its texts are taken when it is built; the lines can be edited, but nothing
// reads them back. It answers cmLocationsPing, so that it is never opened twice.

namespace wrenlist {

inline constexpr std::string_view kLocationsTitle = "View Locations";
inline constexpr int kLocationLineMaxLen = 150;

inline constexpr std::string_view kSigsDbNotDefined =
    "WARNING! NOT DEFINED - A Sigs DB must be used to get the quotes from";
inline constexpr std::string_view kActiveSigNotDefined =
    "WARNING! NOT DEFINED - An active sig file must be selected";
inline constexpr std::string_view kEmailInfoNotDefined =
    "WARNING! NOT DEFINED - Sig will have no e-mail/other info added";

class TLocationsWindow : public tv::TDialog {
  public:
    TLocationsWindow();

    void HandleEvent(tv::TEvent& event) override;
};

}  // namespace wrenlist
