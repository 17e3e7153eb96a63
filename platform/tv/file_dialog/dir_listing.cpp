/*
 * Reads one directory into the order in which the file dialog shows it. listDirectory passes each
 * name through lookAt for its type, size and time, puts directories and matching files into
 * separate vectors, sorts both with sortKeyLess and joins them behind "..". Failures raise no
 * error: an unreadable directory adds no entries, and an entry that cannot be examined keeps
 * hasInfo false.
 */
#include "tv/file_dialog/dir_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "tv/file_dialog/file_dialog_path.h"
#include "tv/file_dialog/wildcard.h"

namespace tv {

namespace {

char foldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// stat comes first so that a link to a directory counts as a directory; lstat is the fallback when
// the target cannot be reached. If both fail, the entry keeps its name and default values.
DirEntry lookAt(const std::string& dir, std::string name) {
    DirEntry entry;
    entry.name = std::move(name);
    const std::string path = joinPath(dir, entry.name);
    struct stat info {};
    // A dangling symbolic link still shows, as the link itself.
    if (::stat(path.c_str(), &info) == 0 || ::lstat(path.c_str(), &info) == 0) {
        entry.isDirectory = S_ISDIR(info.st_mode);
        entry.size = static_cast<std::uintmax_t>(info.st_size);
        entry.modified = info.st_mtime;
        entry.hasInfo = true;
    }
    return entry;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

// A strict order, as std::sort requires. Only ASCII letters are folded, and the unsigned
// comparison puts bytes from 0x80 up after ASCII. "README" and "Readme" tie when folded, so the
// raw bytes decide and "README" comes first.
bool sortKeyLess(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char x = foldCase(a[i]);
        const char y = foldCase(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string entryLabel(const DirEntry& entry) {
    return entry.isDirectory ? entry.name + "/" : entry.name;
}

bool isDirectoryPath(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<DirEntry> listDirectory(const std::string& dir, std::string_view wildcard) {
    std::vector<DirEntry> directories;
    std::vector<DirEntry> files;
    if (const std::unique_ptr<DIR, DirCloser> handle(::opendir(dir.c_str())); handle) {
        while (const dirent* item = ::readdir(handle.get())) {
            const std::string_view name = item->d_name;
            if (name == "." || name == "..") continue;
            DirEntry entry = lookAt(dir, std::string(name));
            // Directories skip the wildcard, so the user can still move through the tree while
            // "*.txt" filters the files.
            if (entry.isDirectory) {
                directories.push_back(std::move(entry));
            } else if (wildcardMatch(wildcard, entry.name)) {
                files.push_back(std::move(entry));
            }
        }
    }
    const auto byName = [](const DirEntry& a, const DirEntry& b) {
        return sortKeyLess(a.name, b.name);
    };
    std::sort(directories.begin(), directories.end(), byName);
    std::sort(files.begin(), files.end(), byName);

    std::vector<DirEntry> entries;
    entries.reserve(directories.size() + files.size() + 1);
    if (dir != "/") {
        DirEntry up = lookAt(dir, "..");
        // Set by hand because lookAt leaves it false when the parent cannot be examined, and the
        // entry must still act as a directory.
        up.isDirectory = true;
        entries.push_back(std::move(up));
    }
    std::move(directories.begin(), directories.end(), std::back_inserter(entries));
    std::move(files.begin(), files.end(), std::back_inserter(entries));
    return entries;
}

}  // namespace tv
