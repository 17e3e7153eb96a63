#include "manager/sig_window_openings.h"

#include "manager/sig_app.h"

namespace wrenlist {

void OpenSigWindowToAdd(TSigApp&) {}

void OpenSigWindowToBrowse(TSigApp&) {}

void SigCurrentChanged(TSigApp&) {}

}  // namespace wrenlist
