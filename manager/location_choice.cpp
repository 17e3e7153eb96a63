#include "manager/location_choice.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "manager/command_context.h"
#include "manager/history_ids.h"
#include "manager/messages.h"
#include "sigdata/state.h"
#include "tv/file_dialog/file_dialog.h"

namespace wrenlist {

using namespace tv;

namespace {

std::string currentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

}  // namespace

std::optional<std::string> StorablePath(const std::string& fullPath, const std::string& folder) {
    if (fullPath.size() <= sigdata::kMaxPathChars) return fullPath;
    // Both programs read a relative location from the folder they are started in, which is
    // this one.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    if (prefix.empty() || fullPath.size() <= prefix.size() ||
        fullPath.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    std::string relative = fullPath.substr(prefix.size());
    if (relative.size() > sigdata::kMaxPathChars) return std::nullopt;
    return relative;
}

std::optional<std::string> ChooseLocationFile(const CommandContext& context,
                                              std::string_view title) {
    std::optional<std::string> chosen =
        context.chooseFile("*.*", title, fdOKButton | fdOpenButton, kLocationHistoryId);
    if (!chosen) return std::nullopt;
    std::string name = std::move(*chosen);
    // The dialog gives a path of any length, but SIGSDB.CFG keeps 79 characters a line: a longer
    // one would be cut on the next start and name another file.
    const std::optional<std::string> stored = StorablePath(name, currentFolder());
    if (!stored) {
        context.messageBox(kPathTooLongWarning, mfWarning | mfOKButton);
        return std::nullopt;
    }
    name = *stored;
    if (name.find_first_of("\r\x1a") != std::string::npos) {
        context.messageBox(kPathUnstorableWarning, mfWarning | mfOKButton);
        return std::nullopt;
    }
    return name;
}

}  // namespace wrenlist
