#include "manager/unsaved_changes.h"

#include <optional>
#include <string>

#include "manager/messages.h"
#include "manager/program_run.h"
#include "sigdata/hooks.h"
#include "sigdata/io_error_text.h"
#include "sigdata/list_commit.h"
#include "sigdata/location_commit.h"
#include "tv/app/message_box.h"
#include "tv/core/commands.h"

namespace wrenlist {

bool AnyUnsavedChanges() {
    return sigdata::ListHasUnsavedChanges() || sigdata::LocationsHaveUnsavedChanges();
}

bool SaveOrDropUnsaved() {
    if (!AnyUnsavedChanges()) return true;
    switch (tv::MessageBox(kUnsavedChangesQuestion, tv::mfConfirmation | tv::mfYesNoCancel)) {
        case tv::cmYes: {
            // Both, even when the first fails: each shows its own box.
            const bool list = sigdata::SaveUnsavedList();
            const bool locations = sigdata::SaveUnsavedLocations();
            return list && locations;
        }
        case tv::cmNo:
            sigdata::ForgetUnsavedList();
            sigdata::ForgetUnsavedLocations();
            return true;
        default:
            return false;
    }
}

void SaveUnsavedBeforeTheEnd(std::ostream& err) {
    if (!AnyUnsavedChanges()) return;
    // No screen is left for a box: what goes wrong is kept for the one line.
    std::optional<int> failure;
    bool busy = false;
    sigdata::Hooks quiet = sigdata::hooks();
    quiet.reportIoError = [&failure](int code) {
        if (!failure) failure = code;
    };
    quiet.reportSaveBusy = [&busy](sigdata::FileRole) { busy = true; };
    quiet.reportDatabaseReloaded = {};
    quiet.reportConfigReloaded = {};
    quiet.reportEmailInfoNotOpened = {};
    quiet.reportNoSigs = {};
    sigdata::setHooks(std::move(quiet));
    bool saved = false;
    try {
        const bool list = sigdata::SaveUnsavedList();
        const bool locations = sigdata::SaveUnsavedLocations();
        saved = list && locations;
    } catch (...) {
        // A stop (no memory) must not keep the signal from ending the program.
    }
    std::string line = std::string(kProgramName) + ": ";
    if (saved) {
        line += "the changes not saved before were saved now";
    } else if (failure) {
        line += "the changes not saved before are lost: ERROR:" + std::to_string(*failure) + " - " +
                std::string(sigdata::textOfIoError(*failure));
    } else if (busy) {
        line += "the changes not saved before are lost: another wrenlist was saving";
    } else {
        line += "the changes not saved before are lost";
    }
    err << line << '\n' << std::flush;
}

}  // namespace wrenlist
