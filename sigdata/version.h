#pragma once

#include <string_view>

namespace sigdata {

// Shared by wrenpick's banner and wrenlist's about box.
inline constexpr std::string_view kVersionLine = "Wrenlist ver 1.3 - 19APR97";
inline constexpr std::string_view kMakersNotice = "(c) the Wren authors";
inline constexpr std::string_view kBannerLine = "Wrenlist ver 1.3 - 19APR97 (c) the Wren authors";

}  // namespace sigdata
