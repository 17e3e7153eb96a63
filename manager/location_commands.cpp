#include "manager/location_commands.h"

#include <optional>
#include <string>
#include <string_view>

#include "manager/commands.h"
#include "manager/location_choice.h"
#include "manager/location_roles.h"
#include "manager/location_sigbase.h"
#include "manager/locations_window.h"
#include "manager/messages.h"
#include "manager/sig_app.h"
#include "manager/sig_window_openings.h"
#include "sigdata/config_file.h"
#include "sigdata/sig_database.h"
#include "sigdata/state.h"
#include "sigdata/undo_history.h"
#include "tv/app/desktop.h"

namespace wrenlist {
namespace {

using namespace tv;

// The commands follow the locations, not the list: they are enabled also when the chosen
// database holds no sig, and never disabled here.
void enableChoosingWhenReady() {
    if (!sigdata::SigsDbPath.empty() && !sigdata::ActiveSigPath.empty()) {
        TView::EnableCommands({cmChooseSig, cmSigChoose});
    }
}

// Runs the file dialog and stores the chosen path in the location and in SIGSDB.CFG; false when
// nothing was chosen or the chosen file may not take this role. A SIGSDB.CFG that cannot be saved
// is reported by WriteConfig; the location in memory keeps the new path all the same.
bool storeChosenLocation(TSigApp& app, std::string_view title, sigdata::FileRole role,
                         std::string& location) {
    std::optional<std::string> path = ChooseLocationFile(app, title);
    if (!path || !MayTakeLocation(role, *path)) return false;
    location = std::move(*path);
    sigdata::WriteConfig();
    return true;
}

// The active sig and e-mail info locations: what follows them is what choosing a sig needs.
void chooseWritingLocation(TSigApp& app, std::string_view title, sigdata::FileRole role,
                           std::string& location) {
    if (!storeChosenLocation(app, title, role, location)) return;
    enableChoosingWhenReady();
    SigCurrentChanged();
}

}  // namespace

void SetSigbase(TSigApp& app) {
    if (!storeChosenLocation(app, kSigsDbDialogTitle, sigdata::FileRole::SigsDb,
                             sigdata::SigsDbPath))
        return;
    const bool there = CreateSigbaseIfMissing(sigdata::SigsDbPath);
    sigdata::FreeSigs();
    // The changes made so far were changes of the other list: they cannot be undone in this one.
    sigdata::forgetUndoHistory();
    // An open sig window lets go of the old list before any box of the load can redraw it.
    SigCurrentChanged();
    // A database that could not be made starts as an empty list (its box was the report); the
    // first save tries to create it again.
    if (there) sigdata::LoadSigs();
    TView::EnableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs, cmImportSigs});
    enableChoosingWhenReady();
    SigCurrentChanged();
}

void ChooseActiveSig(TSigApp& app) {
    chooseWritingLocation(app, kActiveSigDialogTitle, sigdata::FileRole::ActiveSig,
                          sigdata::ActiveSigPath);
}

void ChooseEmailInfo(TSigApp& app) {
    chooseWritingLocation(app, kEmailInfoDialogTitle, sigdata::FileRole::EmailInfo,
                          sigdata::EmailInfoPath);
}

void ViewLocations(TSigApp& app) {
    TView* answer = Message(Desktop, evBroadcast, cmLocationsPing, nullptr);
    if (auto* open = dynamic_cast<TLocationsWindow*>(answer)) {
        app.LocationsWindow = open;
        open->Select();
        return;
    }
    auto* window = new TLocationsWindow();
    app.LocationsWindow = window;
    // A refused window is already deleted; the field must not keep pointing at it.
    if (!app.InsertWindow(window)) app.LocationsWindow = nullptr;
}

}  // namespace wrenlist
