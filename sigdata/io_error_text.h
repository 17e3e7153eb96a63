#pragma once

#include <array>
#include <string_view>

namespace sigdata {

inline constexpr int kIoErrorTextCount = 111;  // codes 0 to 110
inline constexpr std::string_view kUnknownIoError = "unknown, no message";

namespace detail {

constexpr std::array<std::string_view, kIoErrorTextCount> ioErrorTable() {
    std::array<std::string_view, kIoErrorTextCount> table{};
    for (std::string_view& text : table) text = kUnknownIoError;
    table[0] = "No error occurred";
    table[2] = "File could not be found";
    table[3] = "Path not be found";
    table[4] = "Too many open files";
    table[5] = "File access denied";
    table[100] = "Disk read error";
    table[101] = "Disk write error";
    table[102] = "File not assigned";
    table[103] = "File not open";
    return table;
}

}  // namespace detail

// The text of each I/O result code 0 to 110: "unknown, no message" but for the codes above. Made
// once, by the compiler, and read-only, so no report can find it changed.
inline constexpr std::array<std::string_view, kIoErrorTextCount> IoErrorText =
    detail::ioErrorTable();

// IoErrorText's entry for code; a code outside 0..110 gives "unknown, no message" (the table is
// never read past its end).
constexpr std::string_view textOfIoError(int code) {
    if (code < 0 || code >= kIoErrorTextCount) return kUnknownIoError;
    return IoErrorText[static_cast<std::size_t>(code)];
}

}  // namespace sigdata
