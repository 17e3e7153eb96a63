#include "manager/reports.h"

#include <cstdint>
#include <string>

#include "manager/location_roles.h"
#include "manager/messages.h"
#include "sigdata/hooks.h"
#include "sigdata/io_error_text.h"
#include "tv/app/message_box.h"
#include "tv/core/screen.h"

namespace wrenlist {

void ReportIoError(int code) {
    // ioErrorText fills the table anew and never looks past its end.
    std::string text(sigdata::ioErrorText(code));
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

void InstallManagerHooks() {
    sigdata::Hooks hooks;
    hooks.loadVariant = sigdata::LoadSigsVariant::Manager;
    hooks.reportIoError = [](int code) { ReportIoError(code); };
    hooks.reportEmailInfoNotOpened = [] { ReportEmailInfoNotOpened(); };
    hooks.reportNoSigs = [] { ReportNoSigs(); };
    hooks.reportDatabaseReloaded = [] { ReportDatabaseReloaded(); };
    // A failed save is a box: the program goes on with the change in memory.
    hooks.activeSigFailures = sigdata::ActiveSigFailures::Report;
    hooks.reportActiveSigShared = [](sigdata::FileRole other) { ReportActiveSigShared(other); };
    // A big database takes a while to load, with no input read meanwhile: Ctrl+C or kill still
    // ends the program at once.
    hooks.checkForStop = [] { tv::StopIfSignalled(); };
    // The manager prints no progress lines.
    sigdata::setHooks(std::move(hooks));
}

}  // namespace wrenlist
