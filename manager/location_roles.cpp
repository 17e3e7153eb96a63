/*
 * Asks sigdata whether a file already plays another role and words the refusal as a warning box;
 * nothing is stored or written here, so the caller must stop on false.
 */
#include "manager/location_roles.h"

#include <string>

#include "manager/messages.h"
#include "tv/app/message_box.h"

namespace wrenlist {

bool MayTakeLocation(const sigdata::SigState& state, sigdata::FileRole role,
                     const std::string& path) {
    const auto other = sigdata::sharedFileRole(state, role, path);
    if (!other) return true;
    tv::MessageBox(kFileHasARoleWarning, tv::mfWarning | tv::mfOKButton,
                   {std::string(sigdata::fileRoleName(*other))});
    return false;
}

void ReportActiveSigShared(sigdata::FileRole other) {
    tv::MessageBox(kActiveSigSharedWarning, tv::mfWarning | tv::mfOKButton,
                   {std::string(sigdata::fileRoleName(other))});
}

}  // namespace wrenlist
