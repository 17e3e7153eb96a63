#pragma once

#include <string>

namespace files {

// Whether a write of `written` could land on `other`: true when both name one file (the same
// device and inode once links are followed), when they are spelled alike, and when `written`
// cannot be looked at for another reason than not being there (then nothing proves they differ).
// A file that does not exist yet is known by its folder and its name, so two spellings of one new
// file are the same too. An empty path names no file.
bool mayBeSameFile(const std::string& written, const std::string& other);

}  // namespace files
