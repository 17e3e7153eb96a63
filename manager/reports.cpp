#include "manager/reports.h"

#include <cstdint>
#include <string>

#include "manager/location_roles.h"
#include "manager/messages.h"
#include "manager/position_note.h"
#include "sigdata/io_error_text.h"
#include "sigdata/sig_import.h"
#include "sigdata/state.h"
#include "tv/app/message_box.h"
#include "tv/core/screen.h"

namespace wrenlist {

void ReportIoError(int code) {
    std::string text(sigdata::textOfIoError(code));
    tv::MessageBox(kIoErrorReport, tv::mfError | tv::mfOKButton,
                   {static_cast<std::int32_t>(code), std::move(text)});
}

void ReportEmailInfoNotOpened() {
    tv::MessageBox(kEmailInfoNotOpenedWarning, tv::mfWarning | tv::mfOKButton);
}

void ReportNoSigs() {
    tv::MessageBox(kNoSigsWarning, tv::mfWarning | tv::mfOKButton);
}

void ReportDatabaseReloaded() {
    tv::MessageBox(kDatabaseReloadedWarning, tv::mfWarning | tv::mfOKButton);
}

void ReportConfigReloaded() {
    tv::MessageBox(kConfigReloadedWarning, tv::mfWarning | tv::mfOKButton);
}

void ReportSaveBusy(sigdata::FileRole role) {
    tv::MessageBox(kSaveBusyWarning, tv::mfWarning | tv::mfOKButton,
                   {std::string(sigdata::fileRoleName(role))});
}

void ReportImportTooBig(std::uint64_t size) {
    constexpr std::uint64_t kMB = 1000 * 1000;
    // Rounded up, so that a file just over the bound never reads as the bound itself.
    tv::MessageBox(kImportTooBig, tv::mfWarning | tv::mfOKButton,
                   {WithThousands(static_cast<std::size_t>((size + kMB - 1) / kMB)),
                    WithThousands(static_cast<std::size_t>(sigdata::kMaxImportBytes / kMB))});
}

void ManagerReports::reportActiveSigShared(sigdata::FileRole other) {
    ReportActiveSigShared(other);
}

void UseManagerReports(sigdata::SigState& state) {
    // Stateless, so one serves every start of the manager.
    static ManagerReports reports;
    state.setReports(&reports);
    state.options = {};
    state.options.loadVariant = sigdata::LoadSigsVariant::Manager;
    // A failed save is a box: the program goes on with the change in memory.
    state.options.activeSigFailures = sigdata::ActiveSigFailures::Report;
    // A big database takes a while to load, with no input read meanwhile: Ctrl+C or kill still
    // ends the program at once.
    state.options.checkForStop = [] { tv::StopIfSignalled(); };
}

}  // namespace wrenlist
