#pragma once

namespace wrenlist {

class CommandContext;
class TLocationsWindow;

// The File menu's location commands.
void SetSigbase(const CommandContext& context);       // cmSetSigbase: choose the sig database file
void ChooseActiveSig(const CommandContext& context);  // cmActiveSig: choose the active sig file
void ChooseEmailInfo(const CommandContext& context);  // cmEmailInfo: choose the e-mail info file
// cmViewLocations: opens the locations window, or brings the open one forward. Returns that
// window; nullptr when the desktop refused a new one (it is deleted then).
TLocationsWindow* ViewLocations(const CommandContext& context);

}  // namespace wrenlist
