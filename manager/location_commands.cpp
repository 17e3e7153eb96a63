#include "manager/location_commands.h"

#include "manager/sig_app.h"

namespace wrenlist {

void SetSigbase(TSigApp&) {}

void ChooseActiveSig(TSigApp&) {}

void ChooseEmailInfo(TSigApp&) {}

void ViewLocations(TSigApp&) {}

}  // namespace wrenlist
