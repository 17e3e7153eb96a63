#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct DirEntry {
    std::string name;  // ".." for the way up
    bool isDirectory = false;
    std::uintmax_t size = 0;
    std::time_t modified = 0;
    bool hasInfo = false;  // false when the entry could not be looked at
};

// The entries of the directory dir (absolute, normalised) as the file dialog lists them: ".."
// first unless dir is the root, then every directory, then the files that match wildcard; each
// group sorted by sortKeyLess. A directory that cannot be read gives just "..".
std::vector<DirEntry> listDirectory(const std::string& dir, std::string_view wildcard);

// Order of names in a listing: letters compared without regard to case, ties by the bytes.
bool sortKeyLess(std::string_view a, std::string_view b);

// The name as listed: directories carry a trailing "/".
std::string entryLabel(const DirEntry& entry);

// Whether path names a directory (following symbolic links).
bool isDirectoryPath(const std::string& path);

}  // namespace tv
