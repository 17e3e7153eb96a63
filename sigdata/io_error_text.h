#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sigdata {

inline constexpr int kIoErrorTextCount = 111;  // codes 0 to 110
inline constexpr std::string_view kUnknownIoError = "unknown, no message";

extern std::array<std::string, kIoErrorTextCount> IoErrorText;

// Fills the whole table: every entry "unknown, no message", then the known codes.
void FillIoErrorText();

// Fills the table and returns the text for code; codes outside 0..110 give "unknown, no message".
std::string_view ioErrorText(int code);

}  // namespace sigdata
