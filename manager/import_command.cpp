#include "manager/import_command.h"

#include <optional>
#include <string>

#include "manager/command_context.h"
#include "manager/history_ids.h"
#include "manager/messages.h"
#include "manager/position_note.h"
#include "manager/sig_window_openings.h"
#include "platform/files/path_parts.h"
#include "sigdata/sig_import.h"
#include "tv/file_dialog/file_dialog.h"

namespace wrenlist {

using namespace tv;

namespace {

// Room for a long file name and seven-digit counts.
const TRect kQuestionBounds(0, 0, 60, 10);

std::optional<std::string> chooseImportFile(const CommandContext& context) {
    const std::string& folder = context.importFolder();
    std::optional<std::string> name =
        context.chooseFile(folder.empty() ? "*.*" : folder + "/*.*", kImportDialogTitle,
                           fdOKButton | fdOpenButton | fdHomeTilde, kImportHistoryId);
    if (!name) return std::nullopt;
    // A bare name names no folder: the next import starts in the current one.
    context.importFolder() =
        name->find('/') == std::string::npos ? std::string() : files::directoryOf(*name);
    return name;
}

// "1 sig", "1,112 sigs".
std::string sigCount(std::size_t n) {
    return WithThousands(n) + (n == 1 ? " sig" : " sigs");
}

// What is left out and why, the reasons with a count only: "18 over 1200 bytes, 3 already in
// the list".
std::string leftOut(const sigdata::ImportCounts& counts) {
    std::string text;
    const auto add = [&text](std::size_t n, const char* why) {
        if (n == 0) return;
        if (!text.empty()) text += ", ";
        text += WithThousands(n) + " " + why;
    };
    add(counts.tooLong, "over 1200 bytes");
    add(counts.empty, "empty");
    add(counts.duplicate, "already in the list");
    return text;
}

// The question before anything is saved; true for Import.
bool confirmImport(const CommandContext& context, const std::string& name,
                   const sigdata::ImportCounts& counts) {
    if (counts.imported == 0) {
        const std::string why = leftOut(counts);
        context.messageBoxRect(kQuestionBounds, kImportNothingNew, mfInformation | mfOKButton,
                               {name, why.empty() ? std::string("the file is empty") : why});
        return false;
    }
    return context.messageBoxButtons(kQuestionBounds, kImportQuestion, mfConfirmation,
                                     {{kImportButton, cmOK}, {"Cancel", cmCancel}},
                                     {sigCount(counts.imported), name, leftOut(counts)}) == cmOK;
}

}  // namespace

void runImportCommand(const CommandContext& context) {
    // The path is only read, never stored, so it may be as long as the dialog gives it.
    const std::optional<std::string> path = chooseImportFile(context);
    if (!path) return;
    // A file that cannot be read has had its error box; nothing changed.
    const std::optional<sigdata::ImportFile> file = sigdata::readImportFile(context.state(), *path);
    if (!file) return;
    const std::string name = files::nameOf(*path);
    if (!file->text) {
        context.messageBoxRect(kQuestionBounds, kImportNotText, mfWarning | mfOKButton, {name});
        return;
    }
    if (!confirmImport(context, name, sigdata::countImport(context.state(), file->bytes()))) return;
    sigdata::applyImport(context.state(), file->bytes());
    // An open sig window shows the last sig imported (browse mode) or keeps its text (add mode).
    SigCurrentChanged();
}

}  // namespace wrenlist
