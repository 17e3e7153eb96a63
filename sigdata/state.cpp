#include "sigdata/state.h"

#include "sigdata/config_stamp.h"
#include "sigdata/db_stamp.h"
#include "sigdata/list_commit.h"
#include "sigdata/location_commit.h"
#include "sigdata/sig_database.h"
#include "sigdata/undo_history.h"

namespace sigdata {

std::string SigsDbPath;
std::string ActiveSigPath;
std::string EmailInfoPath;
bool ConfigFound = false;
ConfigLinesTooLong ConfigTooLong;
TSigNode* SigHead = nullptr;
TSigNode* SigCurrent = nullptr;
std::size_t SigCount = 0;

void resetState() {
    FreeSigs();
    SigsDbPath.clear();
    ActiveSigPath.clear();
    EmailInfoPath.clear();
    ConfigFound = false;
    ConfigTooLong = {};
    detail::forgetUnreadDatabase();
    detail::forgetDbStamp();
    forgetUndoHistory();
    detail::forgetConfigStamp();
    ForgetUnsavedList();
    ForgetUnsavedLocations();
}

}  // namespace sigdata
