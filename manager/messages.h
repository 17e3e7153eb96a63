#pragma once

#include <string_view>

// wrenlist's texts: its message boxes, window and dialog titles and labels, side by side. In a
// box text "\x03" centres the line it starts; "%d" and "%s" are filled by FormatStr.

namespace wrenlist {

// Reports of the sig data (the program's hooks).
inline constexpr std::string_view kIoErrorReport =
    "\x03"
    "Corvanel\n\x03"
    "ERROR:%d\n\x03"
    "%s";
inline constexpr std::string_view kEmailInfoNotOpenedWarning =
    "\x03"
    "Corvanel\n\x03"
    "Error opening e-mail info file -\n\x03"
    "No e-mail info added to the end.  Vorbo";
inline constexpr std::string_view kNoSigsWarning =
    "\x03"
    "Corvanel\n\x03"
    "The sig database holds no sigs -\n\x03"
    "no sig written.  Vorbo";
// Another program had saved the database: it was loaded again and the user's change made on it.
inline constexpr std::string_view kDatabaseReloadedWarning =
    "\x03"
    "Corvanel\n\x03"
    "The sig database was changed by\n\x03"
    "another program: it was reloaded\n\x03"
    "and your change made again.  Vorbo";

// The start-up sequence, about file locations that are not set.
inline constexpr std::string_view kNoConfigWarning =
    "\x03"
    "Corvanel\n\x03"
    "Error opening config file - the\n\x03"
    "file locations must be entered.  Vorbo";
inline constexpr std::string_view kNoSigsDbWarning =
    "\x03"
    "Corvanel\n\x03"
    "Sigs DB file not found, please\n\x03"
    "enter location (option in\n\x03"
    "the file menu).  Vorbo";
inline constexpr std::string_view kNoActiveSigWarning =
    "\x03"
    "Corvanel\n\x03"
    "Active sig file not found, please\n\x03"
    "enter location (option in\n\x03"
    "the file menu).  Vorbo";
inline constexpr std::string_view kNoEmailInfoWarning =
    "\x03"
    "Corvanel\n\x03"
    "e-mail info file not found, please\n\x03"
    "enter location (option in\n\x03"
    "the file menu).  Vorbo";

// The line that goes into a start-up warning above, after its title, when the location's line in
// SIGSDB.CFG was too long to be one.
inline constexpr std::string_view kConfigLineTooLong = "The line in SIGSDB.CFG is too long.";

// Choosing a location in a file dialog.
inline constexpr std::string_view kSigsDbDialogTitle = "Select SigsBase File";
inline constexpr std::string_view kActiveSigDialogTitle = "Select Active Sig File";
inline constexpr std::string_view kEmailInfoDialogTitle = "Select E-mail Info File";
inline constexpr std::string_view kFileNameLabel = "~F~ile name";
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

// One file, one role: %s names the role the file has already.
inline constexpr std::string_view kFileHasARoleWarning =
    "\x03"
    "Corvanel\n\x03"
    "That file is already\n\x03"
    "%s -\n\x03"
    "location not changed.  Vorbo";
inline constexpr std::string_view kActiveSigSharedWarning =
    "\x03"
    "Corvanel\n\x03"
    "The active sig file is also\n\x03"
    "%s -\n\x03"
    "no sig written.  Vorbo";

// The locations window.
inline constexpr std::string_view kLocationsTitle = "View Locations";
inline constexpr std::string_view kSigsDbLabel = "SigBase file:";
inline constexpr std::string_view kActiveSigLabel = "Active sig file:";
inline constexpr std::string_view kEmailInfoLabel = "E-mail inf file:";
inline constexpr std::string_view kSigsDbNotDefined =
    "WARNING! NOT DEFINED - A Sigs DB must be used to get the quotes from";
inline constexpr std::string_view kActiveSigNotDefined =
    "WARNING! NOT DEFINED - An active sig file must be selected";
inline constexpr std::string_view kEmailInfoNotDefined =
    "WARNING! NOT DEFINED - Sig will have no e-mail/other info added";

// The sig window.
inline constexpr std::string_view kSigWindowTitle = "Sig. Window";
inline constexpr std::string_view kDeleteQuestion =
    "\x03"
    "Delete this sig\n\x03"
    "Are you sure?";

// Find and import.
inline constexpr std::string_view kFindTitle = "Find Sig";
inline constexpr std::string_view kFindLabel = "~T~ext to find";
inline constexpr std::string_view kImportDialogTitle = "Import Sigs From File";
inline constexpr std::string_view kImportReport =
    "\x03"
    "Corvanel\n\x03"
    "Sigs imported: %s\n\x03"
    "Skipped, over 1200 bytes: %s\n\x03"
    "Skipped, empty: %s\n\x03"
    "Skipped, already in the list: %s  Vorbo";
// A file bigger than an import reads (its size, then the bound, in MB).
inline constexpr std::string_view kImportTooBig =
    "\x03"
    "Corvanel\n\x03"
    "That file is too big to import:\n\x03"
    "%s MB, and %s MB at most -\n\x03"
    "nothing imported.  Vorbo";

// The about box: this line, the banner line (version and maker's notice), then the last line.
inline constexpr std::string_view kAboutFirstLine =
    "\x03"
    "Corvanel\n\x03";
inline constexpr std::string_view kAboutLastLine =
    "\n\x03"
    "Keeps your sigs; puts one under every mail.";

}  // namespace wrenlist
