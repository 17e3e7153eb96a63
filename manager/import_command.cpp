#include "manager/import_command.h"

#include <optional>
#include <string>

#include "manager/position_note.h"
#include "manager/sig_app.h"
#include "manager/sig_window_openings.h"
#include "sigdata/sig_import.h"
#include "sigdata/state.h"
#include "tv/file_dialog/file_dialog.h"
#include "tv/app/message_box.h"

namespace wrenlist {

using namespace tv;

namespace {

// The report's lines, centred, and a box large enough for seven-digit counts on each.
constexpr std::string_view kImportReport =
    "\x03"
    "Corvanel\n\x03"
    "Sigs imported: %s\n\x03"
    "Skipped, over 1200 bytes: %s\n\x03"
    "Skipped, empty: %s\n\x03"
    "Skipped, already in the list: %s  Vorbo";
const TRect kReportBounds(0, 0, 52, 11);

std::optional<std::string> chooseImportFile(TSigApp& app) {
    std::string name = "*.*";
    auto* dialog = new TFileDialog(name, kImportDialogTitle, "~F~ile name",
                                   fdOKButton | fdOpenButton, kImportHistoryId);
    if (app.ExecuteDialog(dialog, &name) == cmCancel) return std::nullopt;
    return name;
}

}  // namespace

void ImportSigs(TSigApp& app) {
    // The path is only read, never stored, so it may be as long as the dialog gives it.
    const std::optional<std::string> path = chooseImportFile(app);
    if (!path) return;
    // A file that cannot be read has had its error box; nothing changed.
    const std::optional<sigdata::ImportCounts> counts = sigdata::ImportSigs(*path);
    if (!counts) return;
    // An open sig window shows the last sig imported (browse mode) or keeps its text (add mode).
    SigCurrentChanged(app);
    MessageBoxRect(kReportBounds, kImportReport, mfInformation | mfOKButton,
                   {WithThousands(counts->imported), WithThousands(counts->tooLong),
                    WithThousands(counts->empty), WithThousands(counts->duplicate)});
}

}  // namespace wrenlist
