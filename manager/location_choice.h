#pragma once

#include <optional>
#include <string>
#include <string_view>

// The first step of the three choosing commands: the file dialog, and the check that the chosen
// path fits a location.

namespace wrenlist {

class TSigApp;

// The three dialogs share one list of the names chosen before.
inline constexpr int kLocationHistoryId = 1;

// Runs the file dialog with the title, starting at "*.*". Returns the chosen file's full path, or
// nothing when the dialog was cancelled, or when the path is longer than a location may be or holds
// a byte that SIGSDB.CFG cannot keep (those cases show a warning box first).
std::optional<std::string> ChooseLocationFile(TSigApp& app, std::string_view title);

}  // namespace wrenlist
