#include "manager/location_choice.h"

#include "manager/messages.h"
#include "manager/sig_app.h"
#include "sigdata/state.h"
#include "tv/app/message_box.h"
#include "tv/file_dialog/file_dialog.h"

namespace wrenlist {

using namespace tv;

std::optional<std::string> ChooseLocationFile(TSigApp& app, std::string_view title) {
    std::string name = "*.*";
    auto* dialog =
        new TFileDialog(name, title, kFileNameLabel, fdOKButton | fdOpenButton, kLocationHistoryId);
    if (app.ExecuteDialog(dialog, &name) == cmCancel) return std::nullopt;
    // The dialog gives a path of any length, but SIGSDB.CFG keeps 79 characters a line: a longer
    // one would be cut on the next start and name another file.
    if (name.size() > sigdata::kMaxPathChars) {
        MessageBox(kPathTooLongWarning, mfWarning | mfOKButton);
        return std::nullopt;
    }
    if (name.find_first_of("\r\x1a") != std::string::npos) {
        MessageBox(kPathUnstorableWarning, mfWarning | mfOKButton);
        return std::nullopt;
    }
    return name;
}

}  // namespace wrenlist
