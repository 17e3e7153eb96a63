#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenlist {

class CommandContext;

// The longest text the dialog takes.
inline constexpr int kFindTextMaxLen = 255;

// The Find Sig dialog: one input line, starting with `initial` (selected, so typing replaces
// it), with its history list. The text when the user pressed OK or Enter; nothing on Cancel or
// Esc.
std::optional<std::string> AskFindText(const CommandContext& context, std::string_view initial);

}  // namespace wrenlist
