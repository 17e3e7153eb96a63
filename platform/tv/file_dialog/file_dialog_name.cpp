/*
 * Decides whether a typed name means a directory to list, a file to return or a place that does
 * not exist. The tests run from blank input to a wildcard, then an existing directory, then a
 * file, and the first that applies wins. It changes no dialog state; the caller acts on the
 * returned kind.
 */
#include "tv/file_dialog/file_dialog_name.h"

#include "tv/file_dialog/dir_listing.h"
#include "tv/file_dialog/file_dialog_path.h"
#include "tv/file_dialog/wildcard.h"

namespace tv {

namespace {

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

TypedName showing(std::string directory, std::string wildcard) {
    TypedName result;
    result.kind = TypedName::Kind::showDirectory;
    result.directory = std::move(directory);
    result.wildcard = std::move(wildcard);
    return result;
}

TypedName bad(std::string directory) {
    TypedName result;
    result.kind = TypedName::Kind::badDirectory;
    result.directory = std::move(directory);
    return result;
}

}  // namespace

TypedName interpretTypedName(std::string_view typed, const std::string& currentDirectory,
                             const std::string& currentWildcard) {
    typed = trimBlanks(typed);
    if (typed.empty()) return showing(currentDirectory, currentWildcard);

    const std::string full = normalisePath(typed, currentDirectory);
    const std::size_t slash = typed.rfind('/');
    const std::string_view lastTyped =
        slash == std::string_view::npos ? typed : typed.substr(slash + 1);

    if (hasWildcard(lastTyped)) {
        // The wildcard is the last part as typed; normalising must not eat a "*/.." or similar.
        const std::string directory = normalisePath(typed.substr(0, slash + 1), currentDirectory);
        if (!isDirectoryPath(directory)) return bad(directory);
        return showing(directory, std::string(lastTyped));
    }
    if (isDirectoryPath(full)) return showing(full, currentWildcard);
    // "name/" asks for a directory, and so do "." and ".." steps at the end.
    if (lastTyped.empty() || lastTyped == "." || lastTyped == "..") return bad(full);

    // Only the parent has to exist; the file itself is not tested, so a new name can be chosen.
    // wildcard stays empty in this result.
    const std::string directory = parentDirectory(full);
    if (!isDirectoryPath(directory)) return bad(directory);
    TypedName result;
    result.kind = TypedName::Kind::chooseFile;
    result.directory = directory;
    result.path = full;
    return result;
}

}  // namespace tv
