#pragma once

#include <string_view>

// wrenlist's texts: its message boxes, window and dialog titles and labels, side by side. In a
// box text "\x03" centres the line it starts; "%d" and "%s" are filled by FormatStr.

namespace wrenlist {

// The program's name, which begins every line it writes on a terminal.
inline constexpr const char* kProgramName = "wrenlist";

// Reports of the sig data (the program's reports).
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
// Another program had saved SIGSDB.CFG: it was read again and the user's location set on it.
inline constexpr std::string_view kConfigReloadedWarning =
    "\x03"
    "Corvanel\n\x03"
    "SIGSDB.CFG was changed by another\n\x03"
    "program: it was read again and\n\x03"
    "your change made on it.  Vorbo";
// Another copy of wrenlist kept the lock of a save for the whole wait; %s names the file's role.
inline constexpr std::string_view kSaveBusyWarning =
    "\x03"
    "Corvanel\n\x03"
    "Another wrenlist is saving\n\x03"
    "%s: your change\n\x03"
    "is kept, not saved yet.  Vorbo";

// Changes that stand only in memory: the box before leaving or giving up the list, and the note
// at the right of the status line.
inline constexpr std::string_view kUnsavedChangesQuestion =
    "\x03"
    "Corvanel\n\x03"
    "Your changes are not saved.\n\x03"
    "Try to save them again?";
inline constexpr std::string_view kUnsavedHint = "Changes not saved";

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
// After the position while the memo holds an edit of the sig shown: "12 of 5,000, changed".
inline constexpr std::string_view kChangedNote = ", changed";
inline constexpr std::string_view kDeleteQuestion =
    "\x03"
    "Delete this sig\n\x03"
    "Are you sure?";

// Find and import.
inline constexpr std::string_view kFindTitle = "Find Sig";
inline constexpr std::string_view kFindLabel = "~T~ext to find";
inline constexpr std::string_view kImportDialogTitle = "Import Sigs From File";
// Before an import saves anything: the count, the file's name, and what is left out and why
// (the third %s: "18 over 1200 bytes, 3 already in the list", or nothing).
inline constexpr std::string_view kImportQuestion =
    "\x03"
    "Corvanel\n\x03"
    "Import %s from %s?\n\x03"
    "%s";
inline constexpr std::string_view kImportButton = "~I~mport";
// Nothing new in the file: %s its name, then what was left out.
inline constexpr std::string_view kImportNothingNew =
    "\x03"
    "Corvanel\n\x03"
    "No new sigs in %s:\n\x03"
    "%s.  Vorbo";
// A program, an image, a compressed file: %s names it.
inline constexpr std::string_view kImportNotText =
    "\x03"
    "Corvanel\n\x03"
    "%s holds no sigs:\n\x03"
    "it is not a text file.  Vorbo";

// Export.
inline constexpr std::string_view kExportDialogTitle = "Export Sigs To File";
inline constexpr std::string_view kExportSharedWarning =
    "\x03"
    "Corvanel\n\x03"
    "That file is\n\x03"
    "%s -\n\x03"
    "no sigs exported.  Vorbo";
inline constexpr std::string_view kExportReplaceQuestion =
    "\x03"
    "Corvanel\n\x03"
    "%s exists.\n\x03"
    "Replace it with the sigs?";
inline constexpr std::string_view kExportReport =
    "\x03"
    "Corvanel\n\x03"
    "%s exported to\n\x03"
    "%s.  Vorbo";

// Undo.
inline constexpr std::string_view kUndoGoneWarning =
    "\x03"
    "Corvanel\n\x03"
    "That change cannot be undone:\n\x03"
    "its sig is no longer in the\n\x03"
    "sig database.  Vorbo";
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
