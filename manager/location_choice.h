#pragma once

#include <optional>
#include <string>
#include <string_view>

// The first step of the three choosing commands: the file dialog, and the check that the chosen
// path fits a location.

namespace wrenlist {

class CommandContext;

// How a file's full path is stored as a location: as it stands when it fits; otherwise relative
// to `folder` (the current folder) when the file is below it and that fits; otherwise nothing.
std::optional<std::string> StorablePath(const std::string& fullPath, const std::string& folder);

// Runs the file dialog with the title, starting at "*.*". Returns the chosen file's path as
// StorablePath stores it, or nothing when the dialog was cancelled, or when neither form fits a
// location or the path holds a byte that SIGSDB.CFG cannot keep (those cases show a warning box
// first).
std::optional<std::string> ChooseLocationFile(const CommandContext& context,
                                              std::string_view title);

}  // namespace wrenlist
