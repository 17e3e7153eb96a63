#pragma once

#include <string>
#include <string_view>

namespace tv {

// Path text of the file dialog. Paths are byte strings; nothing here touches the file system.

// The absolute, lexically normalised form of path (relative ones taken from the absolute
// directory base): "." steps and repeated slashes dropped, ".." steps applied to the text, no
// trailing slash except for the root "/".
std::string normalisePath(std::string_view path, std::string_view base);

// "/a/b" gives "/a", "/a" and "/" give "/". dir must be normalised.
std::string parentDirectory(std::string_view dir);

// The last part of a normalised path ("" for the root).
std::string lastComponent(std::string_view path);

// dir (normalised) with name appended after one slash.
std::string joinPath(std::string_view dir, std::string_view name);

// A leading "~" alone or before a slash as the folder home (absolute); anything else, and every
// path when home is empty or relative, as it is.
std::string withHomeFolder(std::string_view path, std::string_view home);

}  // namespace tv
