#pragma once

#include <optional>
#include <string>
#include <string_view>

// The first step of the three choosing commands: the file dialog, and the check that the chosen
// path fits a location.

namespace wrenlist {

class TSigApp;

inline constexpr std::string_view kSigsDbDialogTitle = "Select SigsBase File";
inline constexpr std::string_view kActiveSigDialogTitle = "Select Active Sig File";
inline constexpr std::string_view kEmailInfoDialogTitle = "Select E-mail Info File";
inline constexpr std::string_view kFileNameLabel = "~F~ile name";
// The three dialogs share one list of the names chosen before.
inline constexpr int kLocationHistoryId = 1;

inline constexpr std::string_view kPathTooLongWarning =
    "\x03"
    "Corvanel\n\x03"
    "Path too long (79 characters at most) -\n\x03"
    "location not changed.  Vorbo";

// SIGSDB.CFG ends a line at CR and its text at the byte 26: a path holding either would come back
// as other paths on the next start.
inline constexpr std::string_view kPathUnstorableWarning =
    "\x03"
    "Corvanel\n\x03"
    "Path has a character the config\n\x03"
    "file cannot hold -\n\x03"
    "location not changed.  Vorbo";

// How a file's full path is stored as a location: as it stands when it fits; otherwise relative
// to `folder` (the current folder) when the file is below it and that fits; otherwise nothing.
std::optional<std::string> StorablePath(const std::string& fullPath, const std::string& folder);

// Runs the file dialog with the title, starting at "*.*". Returns the chosen file's path as
// StorablePath stores it, or nothing when the dialog was cancelled, or when neither form fits a
// location or the path holds a byte that SIGSDB.CFG cannot keep (those cases show a warning box
// first).
std::optional<std::string> ChooseLocationFile(TSigApp& app, std::string_view title);

}  // namespace wrenlist
