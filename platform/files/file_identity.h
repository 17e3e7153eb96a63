#pragma once

#include <string>

namespace files {

// Whether two paths name one file: spelled alike, or the same device and inode once links are
// followed. A file that does not exist yet is known by its folder and its name, so two spellings
// of one new file are the same too. A path that cannot be looked at (other than by not being
// there) matches only its own spelling. An empty path names no file.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace files
