#pragma once

namespace wrenlist {

class TSigApp;

// The File menu's location commands, each given the application object.
void SetSigbase(TSigApp& app);       // cmSetSigbase: choose the sig database file
void ChooseActiveSig(TSigApp& app);  // cmActiveSig: choose the active sig file
void ChooseEmailInfo(TSigApp& app);  // cmEmailInfo: choose the e-mail info file
void ViewLocations(TSigApp& app);    // cmViewLocations: open or bring forward the locations window

}  // namespace wrenlist
