#pragma once

#include <string_view>

// The warnings of the start-up sequence about file locations that are not set. Each is a
// warning box with one OK button; "\x03" centres a line.

namespace wrenlist {

inline constexpr std::string_view kNoConfigWarning =
    "\x03"
    "Corvanel\n\x03"
    "Error opening config file - the\n\x03"
    "file locations must be entered.  Vorbo";

inline constexpr std::string_view kNoSigsDbWarning =
    "\x03"
    "Corvanel\n\x03"
    "Sigs DB file not found, please\n\x03"
    "enter location (option in\n\x03"
    "the file menu).  Vorbo";

inline constexpr std::string_view kNoActiveSigWarning =
    "\x03"
    "Corvanel\n\x03"
    "Active sig file not found, please\n\x03"
    "enter location (option in\n\x03"
    "the file menu).  Vorbo";

inline constexpr std::string_view kNoEmailInfoWarning =
    "\x03"
    "Corvanel\n\x03"
    "e-mail info file not found, please\n\x03"
    "enter location (option in\n\x03"
    "the file menu).  Vorbo";

}  // namespace wrenlist
