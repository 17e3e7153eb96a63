#include "manager/import_command.h"

#include <optional>
#include <string>

#include "manager/messages.h"
#include "manager/position_note.h"
#include "manager/sig_app.h"
#include "manager/sig_window_openings.h"
#include "sigdata/sig_import.h"
#include "sigdata/state.h"
#include "tv/app/message_box.h"
#include "tv/file_dialog/file_dialog.h"

namespace wrenlist {

using namespace tv;

namespace {

// A box large enough for seven-digit counts on each line of the report.
const TRect kReportBounds(0, 0, 52, 11);

std::optional<std::string> chooseImportFile(TSigApp& app) {
    std::string name = "*.*";
    auto* dialog = new TFileDialog(name, kImportDialogTitle, kFileNameLabel,
                                   fdOKButton | fdOpenButton, kImportHistoryId);
    if (app.ExecuteDialog(dialog, &name) == cmCancel) return std::nullopt;
    return name;
}

}  // namespace

void runImportCommand(TSigApp& app) {
    // The path is only read, never stored, so it may be as long as the dialog gives it.
    const std::optional<std::string> path = chooseImportFile(app);
    if (!path) return;
    // A file that cannot be read has had its error box; nothing changed.
    const std::optional<sigdata::ImportCounts> counts = sigdata::importSigFile(*path);
    if (!counts) return;
    // An open sig window shows the last sig imported (browse mode) or keeps its text (add mode).
    SigCurrentChanged();
    MessageBoxRect(kReportBounds, kImportReport, mfInformation | mfOKButton,
                   {WithThousands(counts->imported), WithThousands(counts->tooLong),
                    WithThousands(counts->empty), WithThousands(counts->duplicate)});
}

}  // namespace wrenlist
