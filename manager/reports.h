#pragma once

// How wrenlist shows what the sig data code reports: message boxes over the desktop.

#include <cstdint>

#include "sigdata/file_roles.h"

namespace wrenlist {

// The error box: "Corvanel", "ERROR:<code>" and the code's text ("unknown, no message" for codes
// without an entry). Returns once the user has closed it.
void ReportIoError(int code);

// The warning that the e-mail info file could not be opened (or has no location).
void ReportEmailInfoNotOpened();

// The warning that a choice or write found no sig to write; nothing was written.
void ReportNoSigs();

// The warning that another program had changed the sig database, which was loaded again and the
// user's change made on it.
void ReportDatabaseReloaded();

// The warning that another program had changed SIGSDB.CFG, which was read again and the user's
// location set on it.
void ReportConfigReloaded();

// The warning that another wrenlist copy was saving the file of this role: the change is kept in
// memory, not saved.
void ReportSaveBusy(sigdata::FileRole role);
// The warning that a file to import is bigger than an import reads; nothing was read.
void ReportImportTooBig(std::uint64_t size);

// Points the sig data code's reports at the boxes above.
void InstallManagerHooks();

}  // namespace wrenlist
