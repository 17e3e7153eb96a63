#pragma once

#include <string>
#include <string_view>

namespace sigdata {

// Shared by wrenpick's banner and wrenlist's about box. Version line, a blank and the notice fit
// the 35 columns of a message box row, so the about box keeps to its four rows.
inline constexpr std::string_view kVersionLine = "Wrenlist ver 1.3 - 19APR97";
inline constexpr std::string_view kMakersNotice = "(c) Wren";
inline const std::string kBannerLine = std::string(kVersionLine) + " " + std::string(kMakersNotice);

}  // namespace sigdata
