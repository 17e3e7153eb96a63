#include "manager/locations_window.h"

#include <string>

#include "manager/commands.h"
#include "manager/messages.h"
#include "sigdata/state.h"
#include "tv/widgets/input_line.h"
#include "tv/widgets/label.h"

namespace wrenlist {
namespace {

using namespace tv;

// One row of the window: the input line (inserted first, so that Tab follows the rows) and its
// label.
void addLocationRow(TGroup& window, int y, std::string_view caption, const std::string& path,
                    std::string_view whenEmpty) {
    auto* line = new TInputLine(TRect(19, y, 69, y + 1), kLocationLineMaxLen);
    line->SetText(path.empty() ? whenEmpty : std::string_view(path));
    window.Insert(line);
    window.Insert(new TLabel(TRect(1, y, 18, y + 1), caption, line));
}

}  // namespace

TLocationsWindow::TLocationsWindow(const sigdata::SigState& state)
    : TDialog(TRect(0, 0, 70, 7), kLocationsTitle) {
    Options |= ofCentered;
    addLocationRow(*this, 2, kSigsDbLabel, state.SigsDbPath, kSigsDbNotDefined);
    addLocationRow(*this, 3, kActiveSigLabel, state.ActiveSigPath, kActiveSigNotDefined);
    addLocationRow(*this, 4, kEmailInfoLabel, state.EmailInfoPath, kEmailInfoNotDefined);
}

void TLocationsWindow::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    // Clearing the ping tells cmViewLocations that this window is open.
    if (event.what == evBroadcast && event.message.command == cmLocationsPing) ClearEvent(event);
}

}  // namespace wrenlist
