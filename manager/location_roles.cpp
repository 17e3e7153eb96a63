#include "manager/location_roles.h"

#include <string>

#include "tv/app/message_box.h"

namespace wrenlist {

bool MayTakeLocation(sigdata::FileRole role, const std::string& path) {
    const auto other = sigdata::sharedFileRole(role, path);
    if (!other) return true;
    tv::MessageBox(
        "\x03"
        "Corvanel\n\x03"
        "That file is already\n\x03"
        "%s -\n\x03"
        "location not changed.  Vorbo",
        tv::mfWarning | tv::mfOKButton, {std::string(sigdata::fileRoleName(*other))});
    return false;
}

void ReportActiveSigShared(sigdata::FileRole other) {
    tv::MessageBox(
        "\x03"
        "Corvanel\n\x03"
        "The active sig file is also\n\x03"
        "%s -\n\x03"
        "no sig written.  Vorbo",
        tv::mfWarning | tv::mfOKButton, {std::string(sigdata::fileRoleName(other))});
}

}  // namespace wrenlist
