#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenlist {

class CommandContext;

// Texts searched for before, a list of their own (the file dialogs share number 1).
inline constexpr int kFindHistoryId = 2;
inline constexpr int kFindTextMaxLen = 255;

// The Find Sig dialog: one input line, starting with `initial` (selected, so typing replaces
// it), with its history list. The text when the user pressed OK or Enter; nothing on Cancel or
// Esc.
std::optional<std::string> AskFindText(const CommandContext& context, std::string_view initial);

}  // namespace wrenlist
