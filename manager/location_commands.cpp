#include "manager/location_commands.h"

#include "manager/commands.h"
#include "manager/location_choice.h"
#include "manager/location_sigbase.h"
#include "manager/locations_window.h"
#include "manager/sig_app.h"
#include "manager/sig_window_openings.h"
#include "sigdata/config_file.h"
#include "sigdata/sig_database.h"
#include "sigdata/state.h"
#include "tv/desktop.h"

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

}  // namespace

void SetSigbase(TSigApp& app) {
    std::optional<std::string> path = ChooseLocationFile(app, kSigsDbDialogTitle);
    if (!path) return;
    sigdata::SigsDbPath = std::move(*path);
    sigdata::WriteConfig();
    CreateSigbaseIfMissing(sigdata::SigsDbPath);
    sigdata::FreeSigs();
    // An open sig window lets go of the old list before any box of the load can redraw it.
    SigCurrentChanged(app);
    sigdata::LoadSigs();
    TView::EnableCommands({cmAddSig, cmDeleteSig, cmDisplaySigs});
    enableChoosingWhenReady();
    SigCurrentChanged(app);
}

void ChooseActiveSig(TSigApp& app) {
    std::optional<std::string> path = ChooseLocationFile(app, kActiveSigDialogTitle);
    if (!path) return;
    sigdata::ActiveSigPath = std::move(*path);
    sigdata::WriteConfig();
    enableChoosingWhenReady();
    SigCurrentChanged(app);
}

void ChooseEmailInfo(TSigApp& app) {
    std::optional<std::string> path = ChooseLocationFile(app, kEmailInfoDialogTitle);
    if (!path) return;
    sigdata::EmailInfoPath = std::move(*path);
    sigdata::WriteConfig();
    enableChoosingWhenReady();
    SigCurrentChanged(app);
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
