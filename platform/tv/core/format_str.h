#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tv {

// A parameter for FormatStr: "%d" takes a 32-bit integer, "%s" a string.
using FormatArg = std::variant<std::int32_t, std::string>;

// Replaces each "%d" and "%s" by the next parameter ("%%" is a "%"); a directive without a
// parameter left shows nothing, and a parameter of the other kind is shown as it is.
std::string FormatStr(std::string_view format, std::span<const FormatArg> params);
std::string FormatStr(std::string_view format, std::initializer_list<FormatArg> params);

}  // namespace tv
