/*
 * Builds and splits slash-separated paths purely as text, without asking the file system. A ".."
 * therefore removes the part written before it, even if that part is a symbolic link.
 */
#include "tv/file_dialog/file_dialog_path.h"

#include <vector>

namespace tv {

// With base "/a/x", the path "../b//./c" becomes "/a/x/../b//./c" and then "/a/b/c". A ".." at the
// root is ignored, and the result has no trailing slash except for "/" itself.
std::string normalisePath(std::string_view path, std::string_view base) {
    std::string whole;
    if (path.empty() || path[0] != '/') {
        whole.assign(base);
        whole += '/';
    }
    whole += path;

    std::vector<std::string_view> parts;
    // The collected parts are views into whole, so it must stay unchanged until the result is
    // built.
    std::string_view rest = whole;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return "/";
    std::string result;
    for (const std::string_view part : parts) {
        result += '/';
        result += part;
    }
    return result;
}

std::string parentDirectory(std::string_view dir) {
    const std::size_t slash = dir.rfind('/');
    if (slash == std::string_view::npos || slash == 0) return "/";
    return std::string(dir.substr(0, slash));
}

std::string lastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string joinPath(std::string_view dir, std::string_view name) {
    std::string result(dir);
    // Avoids a double slash at the root: "/" and "etc" give "/etc".
    if (result.empty() || result.back() != '/') result += '/';
    result += name;
    return result;
}

// Expands "~" and "~/x" but leaves "~name" alone. A home that is empty or not absolute leaves the
// path as it was.
std::string withHomeFolder(std::string_view path, std::string_view home) {
    const bool tilde = path == "~" || path.substr(0, 2) == "~/";
    if (!tilde || home.empty() || home.front() != '/') return std::string(path);
    return std::string(home) + std::string(path.substr(1));
}

}  // namespace tv
