#pragma once

// How wrenlist shows what the sig data code reports: message boxes over the desktop.

#include <cstdint>

#include "sigdata/file_roles.h"
#include "sigdata/sig_reports.h"

namespace sigdata {
struct SigState;
}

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

// The sig data code's reports as the boxes above.
class ManagerReports : public sigdata::Reports {
  public:
    void reportIoError(int code) override { ReportIoError(code); }
    void reportEmailInfoNotOpened() override { ReportEmailInfoNotOpened(); }
    void reportNoSigs() override { ReportNoSigs(); }
    void reportActiveSigShared(sigdata::FileRole other) override;
    void reportDatabaseReloaded() override { ReportDatabaseReloaded(); }
    void reportConfigReloaded() override { ReportConfigReloaded(); }
    void reportSaveBusy(sigdata::FileRole role) override { ReportSaveBusy(role); }
    void reportImportTooBig(std::uint64_t size) override { ReportImportTooBig(size); }
    // The manager prints no progress lines.
};

// Gives `state` the manager's reports and options.
void UseManagerReports(sigdata::SigState& state);

}  // namespace wrenlist
