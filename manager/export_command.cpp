/*
 * Leads an export from the file dialog to the report box, returning early wherever the command is
 * to end. Nothing is written until the path has passed the check for a location's file and, when
 * something exists there, the user has answered Yes.
 */
#include "manager/export_command.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "manager/command_context.h"
#include "manager/history_ids.h"
#include "manager/messages.h"
#include "manager/position_note.h"
#include "sigdata/file_roles.h"
#include "sigdata/sig_export.h"
#include "tv/file_dialog/file_dialog.h"

namespace wrenlist {

using namespace tv;

namespace {

const TRect kBoxBounds(0, 0, 60, 10);

bool exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as existing and is
    // asked about.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

void ExportSigs(const CommandContext& context) {
    const std::optional<std::string> path =
        context.chooseFile("*.*", kExportDialogTitle, fdOKButton | fdHomeTilde, kExportHistoryId);
    if (!path) return;
    if (const std::optional<sigdata::FileRole> role =
            sigdata::heldFileRole(context.state(), *path)) {
        context.messageBoxRect(kBoxBounds, kExportSharedWarning, mfWarning | mfOKButton,
                               {std::string(sigdata::fileRoleName(*role))});
        return;
    }
    if (exists(*path) &&
        context.messageBoxRect(kBoxBounds, kExportReplaceQuestion,
                               mfConfirmation | mfYesButton | mfNoButton, {*path}) != cmYes)
        return;
    // A failure has had its error box, and the file is as it was.
    const std::optional<std::size_t> written = sigdata::writeQuotationFile(context.state(), *path);
    // Tests whether there is a count, not its value: a count of 0 would still be reported, as "0
    // sigs".
    if (!written) return;
    context.messageBoxRect(kBoxBounds, kExportReport, mfInformation | mfOKButton,
                           {WithThousands(*written) + (*written == 1 ? " sig" : " sigs"), *path});
}

}  // namespace wrenlist
