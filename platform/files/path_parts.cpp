/*
 * Splits a path at its last slash, as text alone and without touching the disk: "a/b/" gives
 * folder "a/b" and an empty name.
 */
#include "platform/files/path_parts.h"

namespace files {

std::string directoryOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string nameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace files
