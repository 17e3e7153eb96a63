/*
 * Tells whether two paths lead to one file by comparing what stat finds: device and inode, or, for
 * a missing file, those of its folder plus its name.
 */
#include "platform/files/file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "platform/files/path_parts.h"
#include "platform/files/sys_calls.h"

namespace files {
namespace {

struct Identity {
    dev_t device;
    ino_t inode;
    std::string name;  // set only for a file that is not there: the name in its folder

    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identify(const std::string& path) {
    struct stat st {};
    if (sysCalls().stat(path.c_str(), &st) == 0) return Identity{st.st_dev, st.st_ino, {}};
    if (errno != ENOENT) return std::nullopt;
    if (sysCalls().stat(directoryOf(path).c_str(), &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino, nameOf(path)};
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    const auto x = identify(a);
    // x is tested first, since two empty optionals compare equal and would make two paths that
    // cannot be looked at one file.
    return x && x == identify(b);
}

}  // namespace files
