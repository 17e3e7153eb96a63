#pragma once

#include <string>
#include <string_view>

namespace files {

// The folder that holds path, as a path to give to stat or open: "." for a bare name, "/" for a
// name in the root.
std::string directoryOf(std::string_view path);

// The last part of path: the name in its folder (all of path when it has no slash).
std::string nameOf(std::string_view path);

}  // namespace files
